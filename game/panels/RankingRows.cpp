/*
 * Builds the visible rows of a board by copying a cell template for each entry, in list order. The
 * caller's vector keeps references to the rows, and Fill passes it to Clear first, so refilling
 * replaces the old rows instead of adding to them.
 */
#include "game/panels/RankingRows.h"

#include "platform/core/Format.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace RankingRows {
namespace {
// A template without this child or without a Text on it simply goes without that value.
void SetChildText(SceneObject& cell, const char* path, const std::string& text) {
    if (SceneObject* o = cell.Find(path))
        if (auto* t = o->GetComponent<Text>()) t->SetText(text);
}
}  // namespace

void Clear(std::vector<Ref<SceneObject>>& cells) {
    for (auto& c : cells)
        if (c) Destroy(c.get());
    cells.clear();
}

std::string RankText(int rank) { return rank < 1 ? "-" : std::to_string(rank); }

void Fill(SceneObject& parent, const SceneObject& cellTemplate, const ResScoreInfoList& list,
          const std::string& myNickName, std::vector<Ref<SceneObject>>& cells) {
    Clear(cells);
    for (const ResScoreInfo& info : list.rankingList) {
        SceneObject* cell = Instantiate(cellTemplate, &parent);
        cell->SetActive(true);
        cells.emplace_back(cell);
        SetChildText(*cell, "RankText", RankText(info.gameRank));
        SetChildText(*cell, "TextNick", info.nickName);
        SetChildText(*cell, "TextScore", FormatOrRaw("{0:N0}", info.gameScore));
        // With myRanking at 5, an entry of rank 5 under another name stays unmarked.
        bool mine = info.gameRank == list.myRanking && info.nickName == myNickName;
        // Set in both cases, so the highlight does not depend on the state it was copied with from
        // the template.
        if (SceneObject* mark = cell->Find("MyRank")) mark->SetActive(mine);
    }
}

}  // namespace RankingRows
