#include "engine/crypto/Aes.h"

#include <openssl/evp.h>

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

std::optional<Bytes> Run(bool encrypt, const Bytes& key, const Bytes& iv, const Bytes& in, std::string* error) {
    if (key.size() != Aes::kKeySize) {
        SetError(error, "AES key must be 32 bytes");
        return std::nullopt;
    }
    if (iv.size() != Aes::kBlockSize) {
        SetError(error, "AES IV must be 16 bytes");
        return std::nullopt;
    }
    // EVP would report a ragged length only as a generic padding failure; say what it is.
    if (!encrypt && in.size() % Aes::kBlockSize != 0) {
        SetError(error, "length of the data to decrypt is not a whole number of blocks");
        return std::nullopt;
    }
    CtxPtr ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1) {
        SetError(error, "AES cipher could not be set up");
        return std::nullopt;
    }
    Bytes out(in.size() + Aes::kBlockSize);
    int written = 0;
    if (!in.empty() && EVP_CipherUpdate(ctx.get(), out.data(), &written, in.data(), static_cast<int>(in.size())) != 1) {
        SetError(error, "AES cipher failed");
        return std::nullopt;
    }
    int tail = 0;
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &tail) != 1) {
        SetError(error, encrypt ? "AES cipher failed" : "padding is invalid and cannot be removed");
        return std::nullopt;
    }
    out.resize(static_cast<std::size_t>(written + tail));
    return out;
}

}  // namespace

std::optional<Bytes> Aes::Encrypt(const Bytes& key, const Bytes& iv, const Bytes& plain, std::string* error) {
    return Run(true, key, iv, plain, error);
}

std::optional<Bytes> Aes::Decrypt(const Bytes& key, const Bytes& iv, const Bytes& cipher, std::string* error) {
    return Run(false, key, iv, cipher, error);
}

}  // namespace engine
