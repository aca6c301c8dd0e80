#pragma once

#include "vx/misc/String.h"

namespace vx::res
{

// Asset type names, in the order their factories register them.
inline const IdString AssetTypeStrings("Strings");
inline const IdString AssetTypeStrings2("Strings.2");
inline const IdString AssetTypeGui("Gui");
inline const IdString AssetTypeFont("Font");
inline const IdString AssetTypeFont2("Font.2");
inline const IdString AssetTypeFont3("Font.3");
inline const IdString AssetTypeFile("File");
inline const IdString AssetTypeImage("Image");
inline const IdString AssetTypeAnimatedImage("AnimatedImage");
inline const IdString AssetTypeAnimatedImage2("AnimatedImage.2");
inline const IdString AssetTypeAnimatedImage3("AnimatedImage.3");
inline const IdString AssetTypeAtlas("Atlas");
inline const IdString AssetTypeAlphamasks("Alphamasks");
inline const IdString AssetTypeVideo("Video");
inline const IdString AssetTypeSound("Sound");
inline const IdString AssetTypeParticlesSystem("ParticlesSystem");
inline const IdString AssetTypeShader("Shader");
inline const IdString AssetTypeClip("Clip");

inline constexpr size_t AssetTypeCount = 18;

// Prefix of a file name whose data is already in its packaged form.
inline constexpr char BinDumpPrefix[] = "_b_";
inline const IdString DefaultTexturedShaderName("__default_textured_shader__");
inline const IdString DefaultSimpleShaderName("__default_simple_shader__");
// The profile name that asks for the project's or the application's choice.
inline const IdString DefaultProfileName("__default_profile");
inline const IdString GamePackName("game.pack");
inline const IdString MainPackageName("main_package");
inline constexpr char16_t PackageExtension[] = u".pkg";
inline constexpr char16_t PackagesFolder[] = u"packages";
inline constexpr char16_t AssetProfilesFile[] = u"project/assetprofiles.xml";

// The log category of the resource system.
inline constexpr char ResLog[] = "res";

} // namespace vx::res
