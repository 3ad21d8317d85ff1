#pragma once
#include <string>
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

// The whole-run figures as they are measured: printed as a table, one row each, and written with the same
// numbers as JSON.
class Table {
public:
    // `key` names the figure in the JSON; `goal` is shown beside it ("" for none).
    void Add(const std::string& key, const std::string& label, const Spread& s, int decimals,
             const std::string& goal = "");
    void Section(const std::string& title);
    void Note(const std::string& text);

    void PrintRow(size_t i) const;
    void PrintAll() const;
    // Writes {"repetitions": N, "figures": {key: {label, min, median, max, count, goal}}, "notes": [...]}.
    bool WriteJson(const std::string& path, int repetitions) const;

private:
    struct Row {
        std::string key, label, goal, section, note;
        Spread s;
        int decimals = 0;
    };
    std::vector<Row> rows_;
};

}  // namespace bench
