/*
 * Gives element names, attribute names and a few literal texts one definition each; as inline
 * variables they are single objects shared by every source file that includes them.
 */
#pragma once

#include "vx/misc/String.h"

// The vocabulary of a level's XML sources: "level.xml" and one file per scene beside it.
namespace qe::xml
{

inline const vx::IdString Level("level");
inline const vx::IdString Scenes("scenes");
inline const vx::IdString Scene("scene");
inline const vx::IdString Group("group");
inline const vx::IdString Objects("objects");
inline const vx::IdString Properties("properties");
inline const vx::IdString Property("property");
inline const vx::IdString Point("point");

inline const vx::IdString Area("area");
inline const vx::IdString Image("image");
inline const vx::IdString Clip("clip");
inline const vx::IdString Video("video");

inline const vx::IdString Id("id");
inline const vx::IdString Guid("guid");
inline const vx::IdString Packages("packages");
inline const vx::IdString Flags("flags");
inline const vx::IdString Size("size");
inline const vx::IdString WorkArea("work_area");
inline const vx::IdString ObjectFlags("object_flags");
// The text in the XML is "ctype", so changing this string stops existing files from matching,
// while renaming the constant does not affect them.
inline const vx::IdString Class("ctype");
inline const vx::IdString Label("label");
inline const vx::IdString Key("key");
inline const vx::IdString Value("value");
inline const vx::IdString Offset("offset");
inline const vx::IdString Angle("angle");
inline const vx::IdString Color("color");
inline const vx::IdString FlipH("flip_h");
inline const vx::IdString FlipV("flip_v");
inline const vx::IdString ImageId("image_id");
inline const vx::IdString ClipId("clip_id");
inline const vx::IdString VideoId("video_id");
inline const vx::IdString UseAlpha("use_alpha");
inline const vx::IdString AnimationFlags("animation_flags");

// A plain char array, unlike the names above: == against another char array or pointer compares
// addresses, and sizeof gives 5 because it counts the closing NUL.
inline constexpr char True[] = "true";
// The dot is included, so it goes straight after a bare name: "intro" becomes "intro.xml".
inline constexpr char SceneFileExtension[] = ".xml";

} // namespace qe::xml
