/*
 * Turns marked-up text into runs of uniform style and applies gradient presets found by name.
 * ParseMarkup scans the string once, keeping open colours and sizes on stacks and bold and italic
 * as counters, and starts a new run at each recognised style tag. Both displayText and Runs parse
 * again on each call, so nothing here is cached; with richText off they bypass the parser.
 */
#include "engine/ui/RichText.h"
#include "engine/core/Portable.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/ui/HtmlColor.h"

namespace engine::ui {

bool RichText::SetColorGradientPreset(std::string_view presetName) {
    const ColorGradient* p = ColorGradient::Find(presetName);
    if (!p) {
        Debug::LogWarning("colour gradient preset '" + std::string(presetName) + "' is not registered");
        return false;
    }
    SetColorGradientPreset(*p);
    return true;
}

std::string RichText::displayText() const {
    if (!richText) return text;
    std::string out;
    for (auto& r : ParseMarkup(text)) out += r.text;
    return out;
}

std::vector<TextRun> RichText::Runs() const {
    if (!richText) {
        // Gives one run even for empty text, whereas ParseMarkup returns no runs for an empty
        // string.
        TextRun plain;
        plain.text = text;
        return {plain};
    }
    return ParseMarkup(text);
}

std::vector<TextRun> RichText::ParseMarkup(std::string_view s) {
    std::vector<TextRun> runs;
    std::vector<Color> colors;
    std::vector<float> sizes;
    int bold = 0, italic = 0;
    TextRun cur;
    auto style = [&] {
        TextRun r;
        if (!colors.empty()) r.color = colors.back();
        if (!sizes.empty()) r.size = sizes.back();
        r.bold = bold > 0;
        r.italic = italic > 0;
        return r;
    };
    // Must run before the stacks or counters change, so the text gathered so far keeps its old
    // style. Empty runs are dropped, but neighbours of equal style are not merged: "a</b>b" gives
    // two plain runs.
    auto flush = [&] {
        if (!cur.text.empty()) runs.push_back(cur);
        cur = style();
    };
    cur = style();
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] != '<') {
            cur.text.push_back(s[i++]);
            continue;
        }
        size_t close = s.find('>', i);
        if (close == std::string_view::npos) {
            cur.text.append(s.substr(i));
            break;
        }
        std::string_view tag = s.substr(i + 1, close - i - 1);
        bool known = true;
        auto value = [&](std::string_view prefix) -> std::optional<std::string_view> {
            if (tag.substr(0, prefix.size()) != prefix) return std::nullopt;
            std::string_view v = tag.substr(prefix.size());
            // The length check keeps a lone quote from counting as both ends of a pair.
            if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
                v = v.substr(1, v.size() - 2);
            return v;
        };
        if (auto v = value("color=")) {
            if (auto c = HtmlColor::Parse(*v)) {
                flush();
                colors.push_back(*c);
                cur = style();
            } else {
                known = false;
            }
        } else if (tag == "/color") {
            flush();
            if (!colors.empty()) colors.pop_back();
            cur = style();
        } else if (auto sz = value("size=")) {
            float f = 0;
            auto [p, ec] = portable::FromChars(sz->data(), sz->data() + sz->size(), f);
            // The number must fill the whole value: "20" is taken, while "20px" stops early and
            // the tag stays visible as text.
            if (ec == std::errc{} && p == sz->data() + sz->size()) {
                flush();
                sizes.push_back(f);
                cur = style();
            } else {
                known = false;
            }
        } else if (tag == "/size") {
            flush();
            if (!sizes.empty()) sizes.pop_back();
            cur = style();
        } else if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i") {
            flush();
            if (tag == "b") ++bold;
            // Counting lets tags nest: in "<b><b>x</b>y</b>" the y is still bold. A surplus
            // closing tag leaves the count at zero.
            if (tag == "/b" && bold > 0) --bold;
            if (tag == "i") ++italic;
            if (tag == "/i" && italic > 0) --italic;
            cur = style();
        } else if (tag == "br" || tag == "br/") {
            cur.text.push_back('\n');
        } else {
            known = false;
        }
        if (!known) cur.text.append(s.substr(i, close - i + 1));
        i = close + 1;
    }
    if (!cur.text.empty()) runs.push_back(cur);
    return runs;
}

}  // namespace engine::ui
