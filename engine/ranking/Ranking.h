#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace engine::ranking {

// One score on a board.
struct RankingEntry {
    double score = 0;
    std::string date;  // "2024/05/01"
    bool operator==(const RankingEntry&) const = default;
};

// The online ranking service: scores go to numbered boards, and the service opens its own window showing
// one board. Nothing comes back to the caller.
class RankingService {
public:
    virtual ~RankingService() = default;
    virtual void SendScore(double score, int board) = 0;
    virtual void ShowRanking(int board) = 0;
};

// Boards kept on the device: in the data folder's save file (its table "ranking") while the preference store
// has that file open, in memory otherwise. The window is drawn in the game, over everything else, with the
// best scores of the board and their dates. One player plays on a device, so a score already on a board is
// not entered again: the board shows each score the first time it was reached.
class LocalRanking : public RankingService {
public:
    static constexpr std::size_t kKeptPerBoard = 100;
    static constexpr std::size_t kShownRows = 10;

    void SendScore(double score, int board) override;
    void ShowRanking(int board) override;

    // The best `count` scores of a board, best first (equal scores: the earlier first).
    std::vector<RankingEntry> Top(int board, std::size_t count);
    bool windowOpen() const { return window_.alive(); }
    int windowBoard() const { return windowBoard_; }
    void CloseWindow();

    // The window's title and its button's label, in the language the game shows.
    std::string titleText = "RANKING";
    std::string closeText = "CLOSE";

    // The date written with a score; today's local date unless a test sets it.
    std::function<std::string()> dateText;
    static std::string Today();

private:
    bool UseFile() const;
    std::map<int, std::vector<RankingEntry>> memory_;
    Ref<GameObject> window_;
    int windowBoard_ = -1;
};

// The service the game talks to: the local one unless another is installed.
class Ranking {
public:
    static RankingService& Get();
    static void Install(std::shared_ptr<RankingService> service);
    // The local service, made on first use.
    static LocalRanking& Local();
    static void Reset();
};

}  // namespace engine::ranking
