#include "engine/crypto/Aes.h"

#include <openssl/evp.h>

#include <cstring>
#include <memory>

namespace engine {

namespace {

struct CtxDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter>;

void SetError(std::string* error, const char* text) {
    if (error) *error = text;
}

// One cipher context per thread and direction, keyed once and given only the IV per message while the key
// stays the same: making a context, or keying one, for every message costs the heap many times over, and a
// saved value is written on every coin picked up.
struct Context {
    CtxPtr ctx;
    std::uint8_t key[Aes::kKeySize] = {};
    bool keyed = false;
};

Context& ContextFor(bool encrypt) {
    thread_local Context contexts[2];
    Context& c = contexts[encrypt ? 1 : 0];
    if (!c.ctx) c.ctx.reset(EVP_CIPHER_CTX_new());
    return c;
}

bool Run(bool encrypt, const Bytes& key, const Bytes& iv, const std::uint8_t* in, std::size_t size, Bytes& out,
         std::string* error) {
    if (key.size() != Aes::kKeySize) {
        SetError(error, "AES key must be 32 bytes");
        return false;
    }
    if (iv.size() != Aes::kBlockSize) {
        SetError(error, "AES IV must be 16 bytes");
        return false;
    }
    // EVP would report a ragged length only as a generic padding failure; say what it is.
    if (!encrypt && size % Aes::kBlockSize != 0) {
        SetError(error, "length of the data to decrypt is not a whole number of blocks");
        return false;
    }
    Context& c = ContextFor(encrypt);
    EVP_CIPHER_CTX* ctx = c.ctx.get();
    // The cipher is given only the first time (given again, the context would be made anew), the key only
    // when it differs from the last one.
    const EVP_CIPHER* cipher = ctx && EVP_CIPHER_CTX_get0_cipher(ctx) ? nullptr : EVP_aes_256_cbc();
    const bool sameKey = c.keyed && std::memcmp(c.key, key.data(), Aes::kKeySize) == 0;
    c.keyed = false;  // until this message has gone through whole
    if (!ctx ||
        EVP_CipherInit_ex(ctx, cipher, nullptr, sameKey ? nullptr : key.data(), iv.data(), encrypt ? 1 : 0) != 1) {
        SetError(error, "AES cipher could not be set up");
        return false;
    }
    out.resize(size + Aes::kBlockSize);
    int written = 0;
    if (size != 0 && EVP_CipherUpdate(ctx, out.data(), &written, in, static_cast<int>(size)) != 1) {
        SetError(error, "AES cipher failed");
        return false;
    }
    int tail = 0;
    if (EVP_CipherFinal_ex(ctx, out.data() + written, &tail) != 1) {
        SetError(error, encrypt ? "AES cipher failed" : "padding is invalid and cannot be removed");
        return false;
    }
    out.resize(static_cast<std::size_t>(written + tail));
    std::memcpy(c.key, key.data(), Aes::kKeySize);
    c.keyed = true;
    return true;
}

std::optional<Bytes> Run(bool encrypt, const Bytes& key, const Bytes& iv, const Bytes& in, std::string* error) {
    Bytes out;
    if (!Run(encrypt, key, iv, in.data(), in.size(), out, error)) return std::nullopt;
    return out;
}

}  // namespace

std::optional<Bytes> Aes::Encrypt(const Bytes& key, const Bytes& iv, const Bytes& plain, std::string* error) {
    return Run(true, key, iv, plain, error);
}

std::optional<Bytes> Aes::Decrypt(const Bytes& key, const Bytes& iv, const Bytes& cipher, std::string* error) {
    return Run(false, key, iv, cipher, error);
}

bool Aes::EncryptInto(const Bytes& key, const Bytes& iv, const std::uint8_t* plain, std::size_t size, Bytes& out,
                      std::string* error) {
    return Run(true, key, iv, plain, size, out, error);
}

bool Aes::DecryptInto(const Bytes& key, const Bytes& iv, const std::uint8_t* cipher, std::size_t size, Bytes& out,
                      std::string* error) {
    return Run(false, key, iv, cipher, size, out, error);
}

}  // namespace engine
