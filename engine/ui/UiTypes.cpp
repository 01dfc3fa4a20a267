/*
 * Adds the interface component types to the global type registry, each under a string equal to its
 * class name, in one call to registerUiTypes.
 */
#include "engine/ui/UiTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TapBinding.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace engine {

void registerUiTypes() {
  auto& r = TypeRegistry::global();
  r.add<Canvas>("Canvas");
  r.add<UiRect>("UiRect");
  r.add<Image>("Image");
  r.add<Text>("Text");
  r.add<Button>("Button");
  r.add<TapBinding>("TapBinding");
}

}  // namespace engine
