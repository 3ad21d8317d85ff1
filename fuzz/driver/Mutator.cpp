/*
 * Turns one byte string into another by stacking small random edits, and parses the word lists
 * those edits can draw on. Mutate copies the base, cuts it to maxLen_ and runs MutateOnce on the
 * copy; edits that add bytes go through InsertBytes, which holds the length limit. Every random
 * choice comes from rng_, so a seed fixes the results only for the same sequence of calls, inputs
 * and words. Adding or reordering a draw changes everything after it.
 */
#include "fuzz/driver/Mutator.h"

#include <algorithm>
#include <cstring>

namespace sdfuzz {

namespace {

// Held at 64 bits; a narrower write keeps only the low bytes, so 0x100 at width 1 becomes 0.
constexpr std::uint64_t kInteresting[] = {
    0,          1,          2,          0x7F,       0x80,       0xFF,       0x100,       0x7FFF,
    0x8000,     0xFFFF,     0x10000,    0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0x100000000, 0x7FFFFFFFFFFFFFFF,
    ~0ull,      ~0ull - 1,  16,         32,         64,         512,        1000,        4096,
    44100,      48000,      0xFFFFFFFE, 0xFFFE,     3,          24,         8,           0x8000000000000000};

// Numbers as text: the edges of the 32-bit and floating-point readers.
const char* const kNumberTexts[] = {"0",   "-0",  "1",    "-1",   "2147483647", "2147483648", "-2147483648",
                                    "-2147483649", "4294967296", "1e308", "1e309", "-1e309", "nan", "inf",
                                    "-inf", "0x10", "+1",  "1.5",  "1e-320", ".5", "5.", "00000000000000000001"};

bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

// Gives -1 for a character that is no hex digit, which ReadDictionary tests before it uses the
// value.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Clips to the room left: with maxLen_ 10 and 8 bytes present, 5 new bytes become 2. `at` may
// equal the size, but `bytes` must not point into `data`, since the insert can move its storage.
void Mutator::InsertBytes(Input& data, std::size_t at, const std::uint8_t* bytes, std::size_t n) {
    // Also keeps the subtraction below from wrapping.
    if (data.size() >= maxLen_) return;
    n = std::min(n, maxLen_ - data.size());
    data.insert(data.begin() + static_cast<std::ptrdiff_t>(at), bytes, bytes + n);
}

// Keeps the length: bytes that would pass the end are dropped, and an empty input is left alone.
void Mutator::OverwriteBytes(Input& data, std::size_t at, const std::uint8_t* bytes, std::size_t n) {
    if (at >= data.size()) return;
    n = std::min(n, data.size() - at);
    std::memcpy(data.data() + at, bytes, n);
}

// For an empty input `at` is 0 yet indexes nothing, so cases that read or write data[at] test the
// size first. `gap` may equal the size, which appends.
void Mutator::MutateOnce(Input& data, const std::vector<Input>& corpus) {
    const std::size_t size = data.size();
    const std::size_t at = rng_.Below(size);            // a byte of the input
    const std::size_t gap = rng_.Below(size + 1);        // a place between bytes
    switch (rng_.Below(14)) {
        case 0:  // flip a bit
            if (size) data[at] ^= static_cast<std::uint8_t>(1u << rng_.Below(8));
            break;
        case 1:  // set a byte
            if (size) data[at] = static_cast<std::uint8_t>(rng_.Next());
            break;
        case 2:  // nudge a byte
            // Adds -7 to +8, where 0 is possible. The unsigned sum wraps and the cast keeps it
            // modulo 256: byte 2 with draw 0 gives 251.
            if (size) data[at] = static_cast<std::uint8_t>(data[at] + 1 + rng_.Below(16) - 8);
            break;
        case 3: {  // an interesting integer of 1, 2, 4 or 8 bytes, either byte order
            const std::size_t width = std::size_t{1} << rng_.Below(4);
            std::uint64_t v = kInteresting[rng_.Below(std::size(kInteresting))];
            // Two's complement: 1 becomes all ones, 0 stays 0.
            if (rng_.OneIn(4)) v = ~v + 1;  // negated
            std::uint8_t bytes[8];
            const bool big = rng_.OneIn(2);
            // Takes v from its lowest byte up: 0x7FFF at width 2 is FF 7F, or 7F FF when big.
            for (std::size_t i = 0; i < width; ++i)
                bytes[big ? width - 1 - i : i] = static_cast<std::uint8_t>(v >> (8 * i));
            if (rng_.OneIn(3)) InsertBytes(data, gap, bytes, width);
            else OverwriteBytes(data, at, bytes, width);
            break;
        }
        case 4: {  // insert random bytes
            std::uint8_t bytes[8];
            const std::size_t n = 1 + rng_.Below(8);
            for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(rng_.Next());
            InsertBytes(data, gap, bytes, n);
            break;
        }
        case 5: {  // insert a run of one byte
            std::uint8_t run[128];
            const std::size_t n = 1 + rng_.Below(sizeof run);
            std::memset(run, rng_.OneIn(2) && size ? data[at] : static_cast<int>(rng_.Below(256)), n);
            InsertBytes(data, gap, run, n);
            break;
        }
        case 6: {  // delete a range
            if (size < 2) break;
            // Bounded by size - at, so the range ends inside the input. One time in four the
            // 16-byte cap is lifted, and from `at` 0 everything may go.
            const std::size_t n = 1 + rng_.Below(std::min<std::size_t>(size - at, rng_.OneIn(4) ? size : 16));
            data.erase(data.begin() + static_cast<std::ptrdiff_t>(at), data.begin() + static_cast<std::ptrdiff_t>(at + n));
            break;
        }
        case 7: {  // copy a range of the input elsewhere in it
            if (!size) break;
            const std::size_t n = 1 + rng_.Below(std::min<std::size_t>(size - at, 64));
            // A copy, because neither helper can take a source inside the vector it changes.
            Input piece(data.begin() + static_cast<std::ptrdiff_t>(at), data.begin() + static_cast<std::ptrdiff_t>(at + n));
            if (rng_.OneIn(2)) InsertBytes(data, gap, piece.data(), n);
            else OverwriteBytes(data, rng_.Below(size), piece.data(), n);
            break;
        }
        case 8: {  // splice with another corpus entry
            if (corpus.empty()) break;
            const Input& other = corpus[rng_.Below(corpus.size())];
            if (other.empty()) break;
            if (rng_.OneIn(2)) {
                // head of this one, tail of the other
                const std::size_t from = rng_.Below(other.size());
                // With gap 0 nothing of this input remains, only the other's tail.
                data.resize(gap);
                InsertBytes(data, data.size(), other.data() + from, other.size() - from);
            } else {
                const std::size_t from = rng_.Below(other.size());
                const std::size_t n = 1 + rng_.Below(std::min<std::size_t>(other.size() - from, 256));
                InsertBytes(data, gap, other.data() + from, n);
            }
            break;
        }
        case 9: {  // a dictionary word
            if (words_.empty()) break;
            const std::string& w = words_[rng_.Below(words_.size())];
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(w.data());
            if (rng_.OneIn(2)) InsertBytes(data, gap, bytes, w.size());
            else OverwriteBytes(data, at, bytes, w.size());
            break;
        }
        case 10: {  // replace a number written as text
            const char* text = kNumberTexts[rng_.Below(std::size(kNumberTexts))];
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(text);
            // Searches forward only, and may start inside a number: in "1234" from index 2, just
            // "34" is replaced.
            std::size_t start = at;
            while (start < size && !IsDigit(data[start])) ++start;
            if (start >= size) {
                InsertBytes(data, gap, bytes, std::strlen(text));
                break;
            }
            // A sign before the digits is not part of the run, so "-5" replaced by "-1" reads
            // "--1".
            std::size_t end = start;
            while (end < size && (IsDigit(data[end]) || data[end] == '.')) ++end;
            data.erase(data.begin() + static_cast<std::ptrdiff_t>(start), data.begin() + static_cast<std::ptrdiff_t>(end));
            InsertBytes(data, start, bytes, std::strlen(text));
            break;
        }
        case 11:  // cut the tail
            // Since `at` is below the size, at least one byte goes.
            if (size) data.resize(at);
            break;
        case 12: {  // repeat a line
            if (!size) break;
            std::size_t start = at;
            while (start > 0 && data[start - 1] != '\n') --start;
            std::size_t end = at;
            while (end < size && data[end] != '\n') ++end;
            // Takes the newline along so the copy is a line of its own; a last line without one
            // doubles in place, "ab" to "abab".
            if (end < size) ++end;
            Input line(data.begin() + static_cast<std::ptrdiff_t>(start), data.begin() + static_cast<std::ptrdiff_t>(end));
            InsertBytes(data, start, line.data(), line.size());
            break;
        }
        default: {  // swap two bytes
            if (size < 2) break;
            std::swap(data[at], data[rng_.Below(size)]);
            break;
        }
    }
}

Input Mutator::Mutate(const Input& base, const std::vector<Input>& corpus) {
    Input data = base;
    // InsertBytes only stops growth, so a base that is too long must be cut here.
    if (data.size() > maxLen_) data.resize(maxLen_);
    // One time in four 1 to 8 edits, otherwise 1 or 2. An edit can change nothing, so the result
    // may equal the base.
    const std::size_t count = 1 + rng_.Below(rng_.OneIn(4) ? 8 : 2);
    for (std::size_t i = 0; i < count; ++i) MutateOnce(data, corpus);
    return data;
}

std::vector<std::string> ReadDictionary(const std::string& text) {
    std::vector<std::string> words;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(pos, end - pos);
        // Moved on before the `continue`s, or a skipped line would loop forever.
        pos = end + 1;
        const std::size_t open = line.find('"');
        if (open == std::string::npos) continue;
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        std::string word;
        bool closed = false;
        for (std::size_t i = open + 1; i < line.size(); ++i) {
            const char c = line[i];
            if (c == '"') {
                closed = true;
                break;
            }
            if (c != '\\' || i + 1 >= line.size()) {
                word += c;
                continue;
            }
            const char e = line[++i];
            // Needs two hex digits: \x4A gives 4 * 16 + 10 = 74, "J". Otherwise the else branch
            // keeps the escaped character itself, so \n yields the letter n.
            if (e == 'x' && i + 2 < line.size() && HexValue(line[i + 1]) >= 0 && HexValue(line[i + 2]) >= 0) {
                word += static_cast<char>(HexValue(line[i + 1]) * 16 + HexValue(line[i + 2]));
                i += 2;
            } else {
                word += e;
            }
        }
        // Text after the closing quote is ignored; a word left open is dropped. Duplicates stay,
        // which makes them likelier picks.
        if (closed && !word.empty()) words.push_back(word);
    }
    return words;
}

}  // namespace sdfuzz
