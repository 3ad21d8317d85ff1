#include "engine/desktop/TextAtlas.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "engine/desktop/TextRasterizer.h"

namespace engine::desktop {

namespace {
constexpr int kPad = 1;
// Enough entries for the lines a screen's changing texts take between evictions (a popup growing and
// settling takes a line at each size it passes), made with the atlas.
constexpr size_t kSpare = 256;
}

namespace {
constexpr size_t kKeyRoom = 64;       // a size, a style, a font name and a line of text
constexpr size_t kPendingRoom = 16;   // lines rasterised in one frame before they go up
constexpr size_t kPageRoom = 32;     // pages at once: strips and the own pages of signs seen close up
constexpr int kZeroRows = 64;        // rows of a page cleared by one upload
constexpr size_t kSpareShelves = 4;  // pages made in play before any is freed
constexpr size_t kShelfRoom = 64;    // rows of lines a page
constexpr size_t kCoverageRoom = 256 * 1024;  // a popup's line at its largest
constexpr size_t kSpareCoverage = 3;
constexpr size_t kBigCoverage = 1;
}  // namespace

TextAtlas::TextAtlas(TextRasterizer& rasterizer) : rasterizer_(rasterizer) {
    lines_.reserve(1024);
    spare_.reserve(kSpare);
    std::string key;
    for (size_t i = 0; i < kSpare; ++i) {
        key.assign(1, '\x1f').append(std::to_string(i));  // no line's key: those start with a size
        auto node = lines_.extract(lines_.try_emplace(key).first);
        node.key().reserve(kKeyRoom);
        spare_.push_back(std::move(node));
    }
    pending_.reserve(kPendingRoom);
    pages_.reserve(kPageRoom);
    spareShelves_.reserve(kPageRoom);
    for (size_t i = 0; i < kSpareShelves; ++i) spareShelves_.emplace_back().reserve(kShelfRoom);
    zeros_.assign(static_cast<size_t>(kPageSize) * kZeroRows, 0);
    spareCoverage_.reserve(kSpareCoverage + kBigCoverage + 1);
    for (size_t i = 0; i < kSpareCoverage; ++i) spareCoverage_.emplace_back().reserve(kCoverageRoom);
}

TextAtlas::~TextAtlas() { Clear(); }

// Queued uploads go with the pages, since they name textures deleted here. Moving the generation
// on makes Holds false for every line pointer given out before.
void TextAtlas::Clear() {
    for (Page& p : pages_) glDeleteTextures(1, &p.texture);
    pages_.clear();
    pending_.clear();
    pixels_ = 0;
    lines_.clear();
    refill_ = false;
    ++generation_;
}

void TextAtlas::BeginFrame(int64_t frame) {
    frame_ = frame;
    rasterizedThisFrame_ = 0;
    // Done before the frame's first Get, as clearing later would leave pieces already queued for
    // drawing with deleted textures.
    if (refill_) Clear();
}

int TextAtlas::AddPage(int width, int height) {
    Page p;
    p.width = width;
    p.height = height;
    glGenTextures(1, &p.texture);
    glBindTexture(GL_TEXTURE_2D, p.texture);
    // Cleared: the filtering reads the empty pixel beside each line.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    const int rows = std::max(1, static_cast<int>(zeros_.size()) / std::max(width, 1));
    for (int y = 0; y < height; y += rows)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, width, std::min(rows, height - y), GL_RED, GL_UNSIGNED_BYTE,
                        zeros_.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    pixels_ += int64_t{width} * height;
    if (!spareShelves_.empty()) {
        p.shelves = std::move(spareShelves_.back());
        spareShelves_.pop_back();
        p.shelves.clear();
    }
    if (p.shelves.capacity() < kShelfRoom) p.shelves.reserve(kShelfRoom);
    pages_.push_back(std::move(p));
    return static_cast<int>(pages_.size()) - 1;
}

bool TextAtlas::Place(int w, int h, int& page, int& x, int& y) {
    const int pw = w + kPad, ph = h + kPad;
    if (pw > kPageSize || ph > kPageSize) return false;
    // A tall line never shares a page: its page goes with it.
    const bool own = ph > kOwnPageAbove;
    for (size_t i = 0; i < pages_.size() && !own; ++i) {
        Page& p = pages_[i];
        if (p.own) continue;
        for (Shelf& s : p.shelves) {
            // A shelf takes lines of its own height or a little less, so rows of one font size pack tight.
            if (ph <= s.height && ph * 4 >= s.height * 3 && s.x + pw <= p.width) {
                page = static_cast<int>(i);
                x = s.x;
                y = s.y;
                s.x += pw;
                return true;
            }
        }
        if (p.nextY + ph <= p.height && pw <= p.width) {
            p.shelves.push_back({p.nextY, ph, pw});
            page = static_cast<int>(i);
            x = 0;
            y = p.nextY;
            p.nextY += ph;
            return true;
        }
    }
    int width = kPageSize, height = kStripHeight;
    if (own) {
        constexpr int kStep = 128;
        width = std::min(kPageSize, (pw + kStep - 1) / kStep * kStep);
        height = std::min(kPageSize, (ph + kStep - 1) / kStep * kStep);
    }
    // Past the limit a page is still added for this frame; the next frame starts afresh.
    if (pixels_ + int64_t{width} * height > kMaxPixels) refill_ = true;
    page = AddPage(width, height);
    Page& p = pages_[static_cast<size_t>(page)];
    p.own = own;
    p.shelves.push_back({0, ph, pw});
    p.nextY = ph;
    x = 0;
    y = 0;
    return true;
}

const TextAtlas::Line* TextAtlas::Get(std::string_view utf8, int pixelSize, const std::string& font,
                                      ui::FontStyle style) {
    if (utf8.empty() || pixelSize <= 0 || !rasterizer_.isOpen()) return nullptr;
    std::string& key = key_;
    key.clear();
    char size[16];
    const int n = std::snprintf(size, sizeof size, "%d", pixelSize);
    key.append(size, static_cast<size_t>(std::max(0, n))).push_back(static_cast<char>('0' + static_cast<int>(style)));
    key.append(font).push_back('\x1f');
    key.append(utf8);
    if (auto it = lines_.find(key); it != lines_.end()) {
        it->second.lastUsed = frame_;
        return it->second.width > 0 ? &it->second : nullptr;
    }
    TextBitmap& bmp = bitmap_;
    if (bmp.coverage.capacity() == 0 && !spareCoverage_.empty()) {
        // The roomiest: a sign close up fits in what the last one took.
        auto roomiest = std::max_element(spareCoverage_.begin(), spareCoverage_.end(),
                                         [](const auto& a, const auto& b) { return a.capacity() < b.capacity(); });
        bmp.coverage.swap(*roomiest);
        spareCoverage_.erase(roomiest);
    }
    Line line;
    line.lastUsed = frame_;
    if (rasterizer_.Rasterize(utf8, pixelSize, font, style, bmp) && bmp.width > 0 && bmp.height > 0) {
        ++rasterizedThisFrame_;
        int page = 0, x = 0, y = 0;
        const int w = std::min(bmp.width, kPageSize - kPad), h = std::min(bmp.height, kPageSize - kPad);
        if (Place(w, h, page, x, y)) {
            Pending& up = pending_.emplace_back();
            up.texture = pages_[static_cast<size_t>(page)].texture;
            up.x = x;
            up.y = y;
            up.width = w;
            up.height = h;
            up.stride = bmp.width;
            up.coverage = std::move(bmp.coverage);
            line.texture = pages_[static_cast<size_t>(page)].texture;
            const float su = 1.0f / static_cast<float>(pages_[static_cast<size_t>(page)].width);
            const float sv = 1.0f / static_cast<float>(pages_[static_cast<size_t>(page)].height);
            line.u0 = static_cast<float>(x) * su;
            line.v0 = static_cast<float>(y) * sv;
            line.u1 = static_cast<float>(x + w) * su;
            line.v1 = static_cast<float>(y + h) * sv;
            line.width = w;
            line.height = h;
        }
    }
    // A line that cannot be drawn is remembered too, so it is not tried again every frame.
    Lines::iterator it;
    if (!spare_.empty()) {
        Lines::node_type node = std::move(spare_.back());
        spare_.pop_back();
        node.key() = key;
        node.mapped() = line;
        it = lines_.insert(std::move(node)).position;
    } else {
        it = lines_.emplace(key, line).first;
    }
    return it->second.width > 0 ? &it->second : nullptr;
}

void TextAtlas::Upload() {
    if (pending_.empty()) return;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (const Pending& up : pending_) {
        glBindTexture(GL_TEXTURE_2D, up.texture);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, up.stride);
        glTexSubImage2D(GL_TEXTURE_2D, 0, up.x, up.y, up.width, up.height, GL_RED, GL_UNSIGNED_BYTE,
                        up.coverage.data());
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // The pixels' room goes back for the next lines: a few of a popup's size, and one of a sign seen close
    // up (a megabyte or so). Smaller ones (made while those were all in use) and any more go.
    for (Pending& up : pending_) {
        const size_t room = up.coverage.capacity();
        size_t bigKept = 0;
        for (const auto& c : spareCoverage_) bigKept += c.capacity() > kCoverageRoom ? 1 : 0;
        const bool keep = room > kCoverageRoom    ? bigKept < kBigCoverage
                          : room == kCoverageRoom ? spareCoverage_.size() - bigKept < kSpareCoverage
                                                  : false;
        if (!keep) continue;
        up.coverage.clear();
        spareCoverage_.push_back(std::move(up.coverage));
    }
    // One of a popup's size that grew into a sign's gave up its place: made again now, in the frame
    // that grew it (which took the heap already), so the next frames find as many as before.
    size_t roomy = 0;
    for (const auto& c : spareCoverage_) roomy += c.capacity() == kCoverageRoom ? 1 : 0;
    for (; roomy < kSpareCoverage && !pending_.empty() && spareCoverage_.size() < spareCoverage_.capacity(); ++roomy)
        spareCoverage_.emplace_back().reserve(kCoverageRoom);
    pending_.clear();
}

void TextAtlas::Evict(int64_t maxAge) {
    // A line with a page of its own is a text seen close up (a sign the train passes) or one step of a
    // text growing: up to megabytes, and gone from the screen within a second. It goes sooner, and its
    // page with it.
    const int64_t tallAge = std::max<int64_t>(1, maxAge / 10);
    bool tallGone = false;
    for (auto it = lines_.begin(); it != lines_.end();) {
        const int64_t age = frame_ - it->second.lastUsed;
        const bool tall = it->second.height + kPad > kOwnPageAbove;
        if (age > maxAge || (tall && age > tallAge)) {
            tallGone = tallGone || tall;
            const auto next = std::next(it);
            if (spare_.size() < kSpare) {
                if (spare_.capacity() == 0) spare_.reserve(kSpare);
                spare_.push_back(lines_.extract(it));
            } else {
                lines_.erase(it);
            }
            it = next;
        } else {
            ++it;
        }
    }
    forgottenBefore_ = std::max(forgottenBefore_, frame_ - maxAge);
    if (!tallGone) return;
    // Texts holding a line ask again (the others are found as they were); pages left empty are freed.
    ++generation_;
    pagesInUse_.clear();
    for (const auto& [key, line] : lines_)
        if (line.texture && std::find(pagesInUse_.begin(), pagesInUse_.end(), line.texture) == pagesInUse_.end())
            pagesInUse_.push_back(line.texture);
    for (auto it = pages_.begin(); it != pages_.end();) {
        if (std::find(pagesInUse_.begin(), pagesInUse_.end(), it->texture) == pagesInUse_.end()) {
            glDeleteTextures(1, &it->texture);
            pixels_ -= int64_t{it->width} * it->height;
            if (spareShelves_.size() < spareShelves_.capacity()) spareShelves_.push_back(std::move(it->shelves));
            it = pages_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::desktop
