// The floor check: the game's folders are floors, ground up, as cmake/floors.txt lists them; a file includes
// only the floors its own floor names there, every one of them below it, and the engine includes no game
// header at all. README.md's map must list the same floors with the same uses, so the map a newcomer reads is
// the graph the build links. Every fault is printed as file:line with the offending arrow; the exit status
// is 1 when there is one.
//
//   sd_floors <source root>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kListPath = "cmake/floors.txt";
constexpr const char* kReadmePath = "README.md";
constexpr const char* kMapBegin = "<!-- floors:begin -->";
constexpr const char* kMapEnd = "<!-- floors:end -->";
// The lowest floor, which is implied: the list does not name it, and the checks treat it as a
// special case.
constexpr const char* kGround = "engine";

// One floor as either source describes it, so that the list and the README can be compared field
// by field. Only ReadList fills in line; a README row keeps its line number beside the Floor.
struct Floor {
    std::string name;
    std::vector<std::string> uses;
    bool anyBelow = false;  // "*"
    int line = 0;
};

// The order of floors is the order of the list, lowest first, and a floor's index is its height in
// the checks.
struct Layout {
    std::vector<Floor> floors;
    std::map<std::string, std::string> fileFloor;  // files that live outside their floor's folder
    // Has the same keys as fileFloor, so a fault found after reading can still point at the line.
    std::map<std::string, int> fileLine;
};

// Counts the faults of all the checks; main turns it into the exit status.
int faults = 0;

void Fault(const std::string& where, int line, const std::string& what) {
    std::fprintf(stderr, "%s:%d: error: %s\n", where.c_str(), line, what.c_str());
    ++faults;
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Also strips the carriage return, so files with Windows line ends read the same. A blank text
// returns early, because the length below would be computed from npos.
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// Gives nothing only when the list cannot be opened. A malformed line is a fault and is skipped,
// and the rest is still read.
std::optional<Layout> ReadList(const fs::path& root) {
    std::ifstream in(root / kListPath);
    if (!in) {
        Fault(kListPath, 0, "cannot be read");
        return std::nullopt;
    }
    Layout layout;
    // Floors named on the lines read so far, which are exactly the floors below the current one.
    std::set<std::string> seen;
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        ++n;
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        // Tested before the colon, since a file line has none. "file a/b.h c" puts a/b.h on floor
        // c, whatever its folder.
        if (line.rfind("file ", 0) == 0) {
            const auto w = Words(line.substr(5));
            if (w.size() != 2) {
                Fault(kListPath, n, "a file line is: file <path> <floor>");
                continue;
            }
            layout.fileFloor[w[0]] = w[1];
            layout.fileLine[w[0]] = n;
            continue;
        }
        const auto colon = line.find(':');
        if (colon == std::string::npos) {
            Fault(kListPath, n, "a floor line is: <folder>: <floors it uses>");
            continue;
        }
        Floor f;
        f.name = Trim(line.substr(0, colon));
        f.line = n;
        for (const auto& u : Words(line.substr(colon + 1))) {
            if (u == "*") {
                f.anyBelow = true;
            } else if (!seen.count(u)) {
                // With the lines "a:" and "b: a c", b keeps a while c is a fault. A floor naming
                // itself or the engine ends here too, as neither is in seen at this point.
                Fault(kListPath, n, f.name + " uses " + u + ", which is not a floor below it");
            } else {
                f.uses.push_back(u);
            }
        }
        // The name joins seen only after its own uses are read, so that a floor cannot count as
        // lying below itself.
        if (f.name == kGround || !seen.insert(f.name).second) Fault(kListPath, n, f.name + " is listed twice");
        layout.floors.push_back(std::move(f));
    }
    // Waits until the whole list is read, because a file line may name a floor that is listed
    // further down.
    for (const auto& [file, floor] : layout.fileFloor) {
        if (!seen.count(floor)) Fault(kListPath, layout.fileLine[file], floor + " is not a floor");
        if (!fs::exists(root / file))
            Fault(kListPath, layout.fileLine[file], file + " is not there any more: remove its line");
    }
    return layout;
}

// The floor of a file or an included path: its own line in the list, else its first folder when that is a
// floor or the engine; nothing for a path outside the game.
std::optional<std::string> FloorOf(const Layout& layout, const std::string& path) {
    // The match is on the exact text, so the list has to write paths from the root with forward
    // slashes.
    if (auto it = layout.fileFloor.find(path); it != layout.fileFloor.end()) return it->second;
    // "text/TextManager.h" gives "text". A path without a slash stays whole, and so normally
    // belongs to no floor.
    const std::string top = path.substr(0, path.find('/'));
    if (top == kGround) return top;
    for (const auto& f : layout.floors)
        if (f.name == top) return top;
    return std::nullopt;
}

// Collects the source files, holds each quoted include against the heights and declared uses, and
// lastly looks for declared uses that no include needs.
void CheckIncludes(const fs::path& root, const Layout& layout) {
    // The engine sits at -1, below the first listed floor at 0. With a, then b in the list, a
    // including b compares 1 > 0 and is an upward include.
    std::map<std::string, int> height{{kGround, -1}};
    for (int i = 0; i < static_cast<int>(layout.floors.size()); ++i) height[layout.floors[i].name] = i;
    std::set<std::pair<std::string, std::string>> arrows;
    // Floors that have at least one file. The last loop needs it, so a floor without sources is
    // not blamed for includes it cannot have.
    std::set<std::string> present;

    std::vector<fs::path> folders{root / kGround};
    for (const auto& f : layout.floors) folders.push_back(root / f.name);
    std::vector<std::string> files;
    for (const auto& dir : folders) {
        if (!fs::is_directory(dir)) continue;
        for (const auto& e : fs::recursive_directory_iterator(dir)) {
            const auto ext = e.path().extension();
            if (e.is_regular_file() && (ext == ".h" || ext == ".cpp"))
                files.push_back(e.path().lexically_relative(root).generic_string());
        }
    }
    for (const auto& [file, floor] : layout.fileFloor) files.push_back(file);
    // A file with its own line may also lie in a floor's folder and be collected twice. Sorting
    // puts the copies side by side for unique and keeps the report's order the same on every run.
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());

    // Captures the path between the quotes, so includes in angle brackets are passed over. The
    // path is judged as written, not relative to the including file.
    const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    for (const auto& file : files) {
        const auto own = FloorOf(layout, file);
        if (!own) continue;
        present.insert(*own);
        // Stays null for an engine file, since the engine has no entry in the list.
        const Floor* floor = nullptr;
        for (const auto& f : layout.floors)
            if (f.name == *own) floor = &f;
        std::ifstream in(root / file);
        int n = 0;
        for (std::string line; std::getline(in, line);) {
            ++n;
            std::smatch m;
            if (line.find("include") == std::string::npos || !std::regex_search(line, m, include)) continue;
            const std::string target = m[1];
            const auto to = FloorOf(layout, target);
            // Needs no declaration: a header outside the game, one of the same floor, or one of
            // the engine.
            if (!to || *to == *own || *to == kGround) continue;
            const std::string arrow = *own + " -> " + *to + " (\"" + target + "\")";
            if (!floor) {
                Fault(file, n, "the engine includes a game header: " + arrow);
            } else if (height[*to] > height[*own]) {
                // Decided before the star is looked at, so "*" permits every floor below but none
                // above.
                Fault(file, n, "upward include " + arrow + ": " + *to + " lies above " + *own);
            } else if (!floor->anyBelow &&
                       std::find(floor->uses.begin(), floor->uses.end(), *to) == floor->uses.end()) {
                Fault(file, n, "include not declared " + arrow + ": add " + *to + " to the uses of " + *own + " in " +
                                   kListPath + " and README.md");
            }
            // Kept per pair of floors: a single include of b anywhere in a is enough to justify
            // that use.
            arrows.insert({*own, *to});
        }
    }
    // A use nothing includes is a line of the map that is not true.
    for (const auto& f : layout.floors) {
        if (!present.count(f.name)) continue;
        for (const auto& u : f.uses)
            if (present.count(u) && !arrows.count({f.name, u}))
                Fault(kListPath, f.line,
                      f.name + " names " + u + " but includes nothing of it: remove it here and in README.md");
    }
}

// The map's rows: | `floor` | `use` `use` (or —) | ...
void CheckReadme(const fs::path& root, const Layout& layout) {
    // A missing README yields no lines, so it ends in the same fault as one without a map.
    std::ifstream in(root / kReadmePath);
    std::vector<std::pair<int, Floor>> rows;
    bool inside = false, found = false;
    int n = 0;
    const std::regex name("`([^`]+)`");
    for (std::string line; std::getline(in, line);) {
        ++n;
        if (line.find(kMapBegin) != std::string::npos) {
            inside = found = true;
            continue;
        }
        if (line.find(kMapEnd) != std::string::npos) inside = false;
        if (!inside || Trim(line).rfind('|', 0) != 0) continue;
        std::vector<std::string> cells;
        // Dropping the leading bar makes the floor's name cell 0 and its uses cell 1.
        std::stringstream ss(Trim(line).substr(1));
        for (std::string c; std::getline(ss, c, '|');) cells.push_back(Trim(c));
        if (cells.size() < 2) continue;
        std::smatch m;
        if (!std::regex_search(cells[0], m, name)) continue;  // the header and its rule
        Floor f;
        f.name = m[1];
        const auto end = std::sregex_iterator();
        // Each name in backquotes is one use; a dash matches nothing and leaves the uses empty.
        for (auto it = std::sregex_iterator(cells[1].begin(), cells[1].end(), name); it != end; ++it) {
            if ((*it)[1] == "*")
                f.anyBelow = true;
            else
                f.uses.push_back((*it)[1]);
        }
        rows.push_back({n, std::move(f)});
    }
    if (!found) {
        Fault(kReadmePath, 0, std::string("has no map of the floors between ") + kMapBegin + " and " + kMapEnd);
        return;
    }
    const auto say = [](const Floor& f) {
        std::string s = f.name + ":";
        if (f.anyBelow) s += " *";
        for (const auto& u : f.uses) s += " " + u;
        return s;
    };
    // Rows are compared by position, because the order states which floor lies above which. One
    // missing row therefore shifts the rest: for a, b, c against a map of a, c, the second row is
    // a mismatch and the third is reported missing.
    const std::size_t count = std::max(rows.size(), layout.floors.size());
    for (std::size_t i = 0; i < count; ++i) {
        // A missing row has no line of its own, so the README's last line is given.
        const int line = i < rows.size() ? rows[i].first : n;
        if (i >= rows.size()) {
            Fault(kReadmePath, line, "the map ends before floor " + say(layout.floors[i]) + " of " + kListPath);
        } else if (i >= layout.floors.size()) {
            Fault(kReadmePath, line, "the map has floor " + say(rows[i].second) + ", which " + kListPath + " has not");
        } else {
            // Sorted copies make the order of the uses irrelevant, while the message prints both
            // sides as written.
            auto a = rows[i].second, b = layout.floors[i];
            std::sort(a.uses.begin(), a.uses.end());
            std::sort(b.uses.begin(), b.uses.end());
            if (a.name != b.name || a.uses != b.uses || a.anyBelow != b.anyBelow)
                Fault(kReadmePath, line, "the map says " + say(rows[i].second) + " where " + kListPath + " says " +
                                             say(layout.floors[i]));
        }
    }
}

}  // namespace

// Exits with 2 for wrong usage, 1 for any fault and 0 for none.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sd_floors <source root>\n");
        return 2;
    }
    const fs::path root = argv[1];
    // Both checks run even if the list had bad lines; an unreadable list has already been counted
    // as a fault.
    if (const auto layout = ReadList(root)) {
        CheckIncludes(root, *layout);
        CheckReadme(root, *layout);
    }
    return faults == 0 ? 0 : 1;
}
