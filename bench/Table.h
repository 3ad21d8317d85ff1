#pragma once
#include <string>
#include <utility>
#include <vector>

namespace bench {

// Minimum, median and maximum of one figure's repetitions.
struct Spread {
    double min = 0, median = 0, max = 0;
    int count = 0;
    bool empty() const { return count == 0; }
};
Spread SpreadOf(std::vector<double> values);

// The value at fraction `q` (0..1) of the sorted values, nearest rank.
double Quantile(std::vector<double> values, double q);

// What a figure's median must be: at most `value` (or exactly it). `text` is how it is shown.
struct Goal {
    enum class Kind { None, AtMost, Exactly };
    Kind kind = Kind::None;
    double value = 0;
    std::string text;

    static Goal AtMost(double value, std::string text) { return {Kind::AtMost, value, std::move(text)}; }
    static Goal Exactly(double value, std::string text) { return {Kind::Exactly, value, std::move(text)}; }
    bool any() const { return kind != Kind::None; }
    // A figure that was not measured has not met its goal.
    bool MetBy(const Spread& s) const;
};

// The whole-run figures as they are measured: printed as a table, one row each, and written with the same
// numbers as JSON.
class Table {
public:
    // `key` names the figure in the JSON; `goal` is shown and checked beside it.
    void Add(const std::string& key, const std::string& label, const Spread& s, int decimals, Goal goal = {});
    void Section(const std::string& title);
    void Note(const std::string& text);

    void PrintRow(size_t i) const;
    void PrintAll() const;
    // One line for each figure that missed its goal: its key, median and goal.
    std::vector<std::string> Missed() const;
    // Writes {"repetitions": N, "figures": {key: {label, min, median, max, count, goal, goal_met}},
    // "missed": [key...], "notes": [...]}; goal and goal_met are null for a figure without one.
    bool WriteJson(const std::string& path, int repetitions, const std::string& when, const std::string& load) const;

private:
    struct Row {
        std::string key, label, section, note;
        Goal goal;
        Spread s;
        int decimals = 0;
    };
    std::vector<Row> rows_;
};

}  // namespace bench
