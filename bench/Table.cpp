/*
 * Reduces repeated measurements to a spread, checks the median against a goal and reports the
 * outcome as text and JSON. Add, Section and Note each append a row and print it at once, so a
 * long run shows its progress; PrintAll, Missed and WriteJson go over the same rows later, in the
 * order added. A row's kind is told by which of its strings are filled.
 */
#include "bench/Table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace bench {

// Takes a copy, so sorting leaves the caller's order alone. An even count averages the two middle
// values: 9, 1, 4, 2 give min 1, median 3, max 9. No values leave count at 0, which the table
// reads as not measured.
Spread SpreadOf(std::vector<double> v) {
    Spread s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    s.min = v.front();
    s.max = v.back();
    s.median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    s.count = static_cast<int>(n);
    return s;
}

double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // The rank counts from 1: ten values with q 0.95 give ceil(9.5) = 10, the last one. With q 0
    // the rank is 0 and the first value is taken.
    const double rank = std::ceil(q * static_cast<double>(v.size()));
    const size_t i = rank < 1 ? 0 : std::min(v.size() - 1, static_cast<size_t>(rank) - 1);
    return v[i];
}

bool Goal::MetBy(const Spread& s) const {
    if (kind == Kind::None) return true;
    // Checked before the median, whose default of 0 would otherwise pass an AtMost goal. Exactly
    // has no tolerance: a median of 0.004 misses a goal of 0.
    if (s.empty()) return false;
    return kind == Kind::AtMost ? s.median <= value : s.median == value;
}

void Table::Add(const std::string& key, const std::string& label, const Spread& s, int decimals, Goal goal) {
    // The braces follow the order of Row's members, so reordering those means changing all three
    // push_back calls.
    rows_.push_back({key, label, "", "", std::move(goal), s, decimals});
    PrintRow(rows_.size() - 1);
}

void Table::Section(const std::string& title) {
    rows_.push_back({"", "", title, "", {}, {}, 0});
    PrintRow(rows_.size() - 1);
}

void Table::Note(const std::string& text) {
    rows_.push_back({"", "", "", text, {}, {}, 0});
    PrintRow(rows_.size() - 1);
}

void Table::PrintRow(size_t i) const {
    const Row& r = rows_[i];
    // Sections and notes are tested first because their spread is empty too, and they would
    // otherwise print as figures without a value.
    if (!r.section.empty()) {
        std::printf("  -- %s --\n", r.section.c_str());
    } else if (!r.note.empty()) {
        std::printf("  note: %s\n", r.note.c_str());
    } else if (r.s.empty()) {
        std::printf("  %-52s %10s %10s %10s  %s%s\n", r.label.c_str(), "-", "-", "-", "(no figure)",
                    r.goal.any() ? (", goal " + r.goal.text + ": MISSED").c_str() : "");
    } else {
        const int d = r.decimals;
        const std::string goal =
            r.goal.any() ? "goal " + r.goal.text + (r.goal.MetBy(r.s) ? ": met" : ": MISSED") : std::string();
        std::printf("  %-52s %10.*f %10.*f %10.*f  %s\n", r.label.c_str(), d, r.s.min, d, r.s.median, d, r.s.max,
                    goal.c_str());
    }
    std::fflush(stdout);
}

void Table::PrintAll() const {
    for (size_t i = 0; i < rows_.size(); ++i) PrintRow(i);
}

std::vector<std::string> Table::Missed() const {
    std::vector<std::string> missed;
    for (const Row& r : rows_) {
        // Figures without a goal drop out here as well, since MetBy is true for them.
        if (r.key.empty() || r.goal.MetBy(r.s)) continue;
        char line[160];
        if (r.s.empty())
            std::snprintf(line, sizeof line, "%s: not measured (goal %s)", r.key.c_str(), r.goal.text.c_str());
        else
            // Enough digits that a small miss does not read as the goal itself (0.004 is not 0).
            std::snprintf(line, sizeof line, "%s: median %.4g (goal %s)", r.key.c_str(), r.s.median,
                          r.goal.text.c_str());
        missed.push_back(line);
    }
    return missed;
}

bool Table::WriteJson(const std::string& path, int repetitions, const std::string& when,
                      const std::string& load) const {
    // The ordered type keeps the figures in table order; the plain json type would sort them by
    // key.
    nlohmann::ordered_json doc;
    doc["repetitions"] = repetitions;
    doc["measured"] = when;
    doc["load"] = load;
    nlohmann::ordered_json missed = nlohmann::ordered_json::array();
    nlohmann::ordered_json figures = nlohmann::ordered_json::object();
    nlohmann::ordered_json notes = nlohmann::ordered_json::array();
    for (const Row& r : rows_) {
        if (!r.note.empty()) notes.push_back(r.note);
        if (r.key.empty()) continue;
        nlohmann::ordered_json f;
        f["label"] = r.label;
        if (r.s.empty()) {
            // Null keeps a missing measurement apart from a measured 0.
            f["min"] = f["median"] = f["max"] = nullptr;
        } else {
            f["min"] = r.s.min;
            f["median"] = r.s.median;
            f["max"] = r.s.max;
        }
        f["count"] = r.s.count;
        f["goal"] = r.goal.any() ? nlohmann::ordered_json(r.goal.text) : nlohmann::ordered_json(nullptr);
        f["goal_met"] = r.goal.any() ? nlohmann::ordered_json(r.goal.MetBy(r.s)) : nlohmann::ordered_json(nullptr);
        if (!r.goal.MetBy(r.s)) missed.push_back(r.key);
        // Keys must be unique: a second row with the same key would replace the first figure.
        figures[r.key] = std::move(f);
    }
    doc["figures"] = std::move(figures);
    doc["missed"] = std::move(missed);
    doc["notes"] = std::move(notes);
    std::error_code ec;
    // An error here is ignored, as a bare file name has no parent folder to make. If the folder is
    // really missing, opening the file fails and the result is false.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream out(path);
    out << doc.dump(2) << "\n";
    return static_cast<bool>(out);
}

}  // namespace bench
