#pragma once

// The mode being played.
enum class E_GameType { E_CLASSIC = 0, E_TIMES_UP = 1, E_INTINITE = 2 };

// Which jelly set Classic uses.
enum class E_JellyDropType { Normal = 0, Pastel = 1 };

// The face a jelly shows.
enum class JellyState { Normal = 0, Hard = 1, Happy = 2 };

constexpr int maxJellyLevel = 11;
