#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sdfuzz {

using Input = std::vector<std::uint8_t>;

// A seeded random stream whose numbers depend on nothing but the seed (the standard distributions may
// differ between library versions, which would change which inputs a CTest run tries).
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        // splitmix64
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // In [0, n); 0 when n is 0.
    std::size_t Below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(Next() % n); }
    bool OneIn(std::size_t n) { return Below(n) == 0; }

private:
    std::uint64_t state_;
};

// Blind mutations of the kinds that find parser faults: bit flips, byte sets, inserts, deletes, copies
// within the input, splices with another corpus entry, interesting integers and dictionary words.
class Mutator {
public:
    Mutator(std::uint64_t seed, std::size_t maxLen) : rng_(seed), maxLen_(maxLen) {}

    void AddWord(std::string word) {
        if (!word.empty()) words_.push_back(std::move(word));
    }
    std::size_t wordCount() const { return words_.size(); }

    // A new input from `base`, with one to eight stacked mutations; `corpus` feeds the splices.
    Input Mutate(const Input& base, const std::vector<Input>& corpus);
    Rng& rng() { return rng_; }

private:
    void MutateOnce(Input& data, const std::vector<Input>& corpus);
    void InsertBytes(Input& data, std::size_t at, const std::uint8_t* bytes, std::size_t n);
    void OverwriteBytes(Input& data, std::size_t at, const std::uint8_t* bytes, std::size_t n);

    Rng rng_;
    std::size_t maxLen_;
    std::vector<std::string> words_;
};

// Reads a dictionary in libFuzzer's format: one `"word"` or `name="word"` a line, `#` comments, `\\`, `\"`
// and `\xNN` escapes. Lines that do not parse are skipped.
std::vector<std::string> ReadDictionary(const std::string& text);

}  // namespace sdfuzz
