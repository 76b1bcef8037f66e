#pragma once

// The fourteen panels of the play scene, by number.
enum class E_UI {
    Lobby = 0,
    Tutorial = 1,
    InGame = 2,
    GameOver = 3,
    TimesUp = 4,
    Tutorial_TimeAttack = 5,
    Tutorial_Infinite = 6,
    ResultRanking = 7,
    LobbyRanking = 8,
    Result_Clear = 9,
    Result_Fail = 10,
    Result_RankingMode = 11,
    CommonPopup = 12,
    OptionPopup = 13,
    MAX = 14,
};
