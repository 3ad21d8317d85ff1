#pragma once
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <string>
#include <vector>

namespace sdtest {

// Runs `program` with `args`, reading what it writes, and kills it with SIGKILL once `lines` lines holding
// `marker` have come (0: at once). The program must still be running then: a kill is what is tested.
inline void RunUntilLoggedThenKill(const std::string& program, const std::vector<std::string>& args,
                                   const char* marker, int lines) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(out[1]);
    FILE* f = fdopen(out[0], "r");
    std::array<char, 512> line{};
    for (int seen = 0; seen < lines && fgets(line.data(), line.size(), f);)
        if (std::string(line.data()).find(marker) != std::string::npos) ++seen;
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    fclose(f);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the run ended before it was killed";
}

// What a command prints on its standard output.
inline std::string CommandOutput(const std::string& command) {
    FILE* p = popen(command.c_str(), "r");
    std::string text;
    std::array<char, 4096> buf{};
    for (size_t n; p && (n = fread(buf.data(), 1, buf.size(), p)) > 0;) text.append(buf.data(), n);
    if (p) pclose(p);
    return text;
}

}  // namespace sdtest
