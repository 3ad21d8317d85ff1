#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>

namespace nettest {

// A tiny HTTP server on 127.0.0.1 for the fetch tests: it answers every request the same way, or holds
// the connection open without a word (a server that hangs). It runs on its own thread and stops, bounded,
// when the test ends.
class LoopbackServer {
public:
    enum class Mode { Answer, Hang };

    // `body` with a Content-Length header (or, with `announceLength` false, delimited by the close).
    LoopbackServer(Mode mode, std::string body = {}, int status = 200, bool announceLength = true)
        : mode_(mode), body_(std::move(body)), status_(status), announce_(announceLength) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd_ < 0) throw std::runtime_error("socket");
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;  // any free port
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 8) != 0)
            throw std::runtime_error("bind");
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackServer() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string url(const std::string& path = "/settings.json") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int requests() const { return requests_; }

private:
    // Waits for `fd` in short slices so that the stop flag is seen; false once stopping.
    bool WaitReadable(int fd) {
        while (!stop_) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0) return true;
        }
        return false;
    }
    void Serve() {
        while (WaitReadable(fd_)) {
            const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) continue;
            ++requests_;
            std::string request;
            char buf[2048];
            while (request.find("\r\n\r\n") == std::string::npos && WaitReadable(c)) {
                const ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                request.append(buf, static_cast<size_t>(n));
            }
            if (mode_ == Mode::Hang) {
                while (WaitReadable(c)) {  // say nothing until the client gives up or the test ends
                    if (::recv(c, buf, sizeof buf, 0) <= 0) break;
                }
            } else {
                std::string head = "HTTP/1.1 " + std::to_string(status_) + " X\r\nContent-Type: application/json\r\n";
                if (announce_) head += "Content-Length: " + std::to_string(body_.size()) + "\r\n";
                head += "Connection: close\r\n\r\n";
                Send(c, head);
                Send(c, body_);
            }
            ::close(c);
        }
    }
    static void Send(int c, const std::string& data) {
        size_t sent = 0;
        while (sent < data.size()) {
            // No SIGPIPE when the client hangs up on a large answer.
            const ssize_t n = ::send(c, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<size_t>(n);
        }
    }

    Mode mode_;
    std::string body_;
    int status_;
    bool announce_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
};

}  // namespace nettest
