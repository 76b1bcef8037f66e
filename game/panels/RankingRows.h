#pragma once
#include <string>
#include <vector>

#include "game/ranking/ResScoreInfo.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

// The rows of a ranking board, copied from a cell template whose children are "RankText",
// "TextNick", "TextScore" and the player's highlight "MyRank".
namespace RankingRows {

// Destroys the rows shown and empties the list.
void Clear(std::vector<platform::Ref<platform::SceneObject>>& cells);
// One row per entry under parent; the player's own row (same rank and nickname) is highlighted.
void Fill(platform::SceneObject& parent, const platform::SceneObject& cellTemplate,
          const ResScoreInfoList& list, const std::string& myNickName,
          std::vector<platform::Ref<platform::SceneObject>>& cells);
// "-" for an unranked entry, else the rank.
std::string RankText(int rank);

}  // namespace RankingRows
