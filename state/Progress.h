#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "state/GameModes.h"
#include "state/ScoreList.h"

namespace MyGame {

// One goal on the board: its index into the endless list of goals and how far it has got.
struct MissionSlot {
    int goal = 0;
    int progress = 0;
    bool operator==(const MissionSlot&) const = default;
};

// Everything the player has made of the game that outlives a run: the stations, scores and modes, the
// wallet's figures, the chosen character, the goals, and the tallies the runs add up. The class-wide names
// the rest of the game uses (GameManager::highStageNumber, CoinManager::Coins, RunTally::pickedCoin, ...)
// are references into the one current value, so a copy of it is a copy of all of them: the title's demo
// keeps one and puts it back, a test starts from a fresh one. Anything added here is covered by both.
//
// The current value is replaced by assignment only, never moved elsewhere, so the references stay bound.
struct Progress {
    // The progress and modes of the whole process, with their values at process start.
    struct Game {
        std::optional<std::string> version_saved;
        std::int32_t score = 0;
        std::int32_t high_score = 0;
        std::optional<std::string> itemList;
        std::int32_t currentStageNumber = 1;
        std::int32_t selectingStageNumber = 1;
        std::int32_t highStageNumber = 1;
        std::vector<ScoreList> scoreLists;
        GameMode gameMode = GameMode::A;
        ReleaseMode releaseMode = ReleaseMode::smp;
        ScrollMode scrollMode = ScrollMode::GROUND;
        InputMode inputMode = InputMode::swipe;
        DrawMode drawMode = DrawMode::light;
        KillMode killMode = KillMode::kill;
        std::int32_t shortMode = 0;
        engine::SystemLanguage systemLanguage{};
        std::int32_t playCount = 0;
        std::chrono::system_clock::time_point lastPlayDate{};
        std::int32_t firstBonusGetted = 0;
        std::int32_t AdDispCount = 0;
        std::int32_t ageInput = 0;
        std::int32_t ageInYMD = 0;
        std::int32_t realAge = 0;
        bool operator==(const Game&) const = default;
    };

    // The live wallet's figures: the saved total and the coins of the current run.
    struct Wallet {
        std::int32_t coins = 0;
        std::int32_t stageCoins = 0;
        bool operator==(const Wallet&) const = default;
    };

    // The live registry's choice.
    struct Choice {
        std::int32_t index = 0;
        std::string id;
        bool operator==(const Choice&) const = default;
    };

    // The three goals on the board and how many have been completed. Read from the store when first
    // needed (read stays false until then), written with the rest of the progress.
    struct Goals {
        static constexpr int kSlots = 3;
        static constexpr int kLastIndex = 1'000'000;
        static constexpr const char* kKeySlots = "MISSION_SLOTS";
        static constexpr const char* kKeyNext = "MISSION_NEXT";
        static constexpr const char* kKeyCompleted = "MISSION_COMPLETED";

        bool read = false;
        std::array<MissionSlot, kSlots> slots{};
        int next = kSlots;
        int completed = 0;
        int completedSinceStart = 0;
        bool operator==(const Goals&) const = default;

        // A stored value out of range starts afresh.
        void Read();
        // Into the store (not to the disk); nothing when never read.
        void Write() const;
        // The stored form's room, made before play so that a goal reached in a frame saves without allocating.
        static void ReserveText();
    };

    // What the runs since the program started added up, for the end screens, the hints and the report.
    struct Tallies {
        std::int32_t livesLost = 0;
        std::int32_t nearMissNice = 0;
        std::int32_t nearMissExcellent = 0;
        std::int32_t smashed = 0;
        std::int32_t pickedCoin = 0;
        std::int32_t pickedStar = 0;
        std::int32_t pickedSpeed = 0;
        std::int32_t pickedSwitch = 0;
        std::int32_t stationsReached = 0;
        float secondsRunning = 0;
        // The bonus the end screen last counted up (-1 before any) and whether the welcome reward was paid.
        int endBonus = -1;
        bool endFirstBonus = false;
        // Times the one-life hint has shown.
        int showHintCount = 0;
        // Power-ups picked up, per kind.
        std::array<int, 2> powerUpsPicked{};
        // Second chances offered, and how they were taken.
        int secondChanceOffered = 0;
        int secondChanceByAd = 0;
        int secondChanceByCoins = 0;
        bool operator==(const Tallies&) const = default;
    };

    Game game;
    Wallet wallet;
    Choice character;
    Goals goals;
    Tallies tallies;

    bool operator==(const Progress&) const = default;

    // The process's value.
    static Progress current;

    // The progress of the saved game from the store. A stored stage number is kept to 1..lastStation (0,
    // "not stored", is station 1). The goals are read again when next needed.
    void Load(std::int32_t lastStation);
    // The progress of the saved game into the store, then the store to the disk.
    void Save();
};

}  // namespace MyGame
