#pragma once
#include <string>

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {
class Button;
class Image;
class RectTransform;
class ScrollRect;
class SceneObject;
class Text;
class Toggle;
}  // namespace platform

// Building blocks of the panel layouts. Positions are the centre of an element from the centre of
// its parent, in reference pixels with y up; sizes are reference pixels.
namespace PanelKit {

inline const platform::Color kInk = platform::Color::FromRGBA8(92, 58, 84);
inline const platform::Color kPink = platform::Color::FromRGBA8(255, 112, 166);
inline const platform::Color kWhite = platform::Color::white();
inline const platform::Color kCream = platform::Color::FromRGBA8(255, 246, 250);

// A full-screen panel under the canvas object, inactive.
platform::SceneObject* Panel(platform::SceneObject& canvas, const std::string& name);
platform::RectTransform* Node(platform::SceneObject& parent, const std::string& name, platform::Vec2 centre,
                              platform::Vec2 size);
platform::RectTransform* Fill(platform::SceneObject& parent, const std::string& name);

// A sprite at its native size (or the size given), not hit by touches.
platform::Image* Picture(platform::SceneObject& parent, const std::string& name, const std::string& sprite,
                         platform::Vec2 centre, platform::Vec2 size = {});
// A picture in each interface language, following the game's language.
platform::Image* LocalizedPicture(platform::SceneObject& parent, const std::string& name,
                                  const std::string& spriteJp, const std::string& spriteEn,
                                  platform::Vec2 centre);
// A full-screen colour that takes every touch (what is below gets none).
platform::Image* Shade(platform::SceneObject& parent, platform::Color color);
// A shade behind a whole popup of the framework's stack: it covers the whole screen, the part
// outside the safe area too.
platform::Image* Backdrop(platform::SceneObject& parent, platform::Color color);
// The popup board, stretched without distorting its rounded border.
// The picture of a how-to-play page: a tutorial drawing by name, or "home" for the home button.
platform::Image* PagePicture(platform::SceneObject& page, const std::string& art, platform::Vec2 centre,
                             platform::Vec2 size);
platform::SceneObject* Board(platform::SceneObject& parent, const std::string& name, platform::Vec2 centre,
                             platform::Vec2 size);

platform::Text* Label(platform::SceneObject& parent, const std::string& name, platform::Vec2 centre,
                      platform::Vec2 size, int fontSize, platform::Color color);
// A label showing a text of the game's string table (ids of the table's README).
platform::Text* GameLabel(platform::SceneObject& parent, const std::string& name, int id,
                          platform::Vec2 centre, platform::Vec2 size, int fontSize, platform::Color color);
// The same from the framework's string table.
platform::Text* FrameworkLabel(platform::SceneObject& parent, const std::string& name, int id,
                               platform::Vec2 centre, platform::Vec2 size, int fontSize,
                               platform::Color color);

// A wide candy button ("pink", "mint", "sky", "yellow", "gray") with a game text on it;
// the art is 5:2.
platform::Button* TextButton(platform::SceneObject& parent, const std::string& name,
                             const std::string& colour, int labelId, platform::Vec2 centre,
                             platform::Vec2 size, const platform::Action& onClick);
// A round icon button ("close", "option", "ranking", "home", "next", "prev", "retry", ...).
platform::Button* RoundButton(platform::SceneObject& parent, const std::string& name, const std::string& icon,
                              platform::Vec2 centre, float size, const platform::Action& onClick);
// A switch (on/off art) or a radio (dot art) with its check graphic.
platform::Toggle* Switch(platform::SceneObject& parent, const std::string& name, platform::Vec2 centre);
platform::Toggle* Radio(platform::SceneObject& parent, const std::string& name, platform::Vec2 centre,
                        float size = 64);

// A masked scroll view on `background` (a clear one still takes drags); its "Content" hangs from
// the top across the whole width.
platform::ScrollRect* ScrollView(platform::SceneObject& parent, const std::string& name,
                                 platform::Vec2 centre, platform::Vec2 size, platform::Color background);

// A white scroll view of text (the terms texts): its content stacks text elements; `textTemplate`
// gets the hidden one they are copied from.
platform::ScrollRect* TextScroll(platform::SceneObject& parent, const std::string& name,
                                 platform::Vec2 centre, platform::Vec2 size,
                                 platform::Ref<platform::SceneObject>& textTemplate);

}  // namespace PanelKit
