#pragma once
// The interface toolkit: what game code includes.
//
// Structure. A Canvas (with a CanvasScaler: 1080 x 1920 reference, matching width or height)
// is the root of an interface; every element below it has a RectTransform (anchors, pivot,
// anchored position, size) beside its Transform (rotation, scale). Canvases lay themselves
// out every frame before drawing and before pointer hits; LayoutRebuilder forces it.
// Layout: HorizontalLayoutGroup, VerticalLayoutGroup, GridLayoutGroup, ContentSizeFitter,
// LayoutElement.
//
// Graphics: Image (sprite or colour; simple, sliced, filled), RawImage (a texture), Text
// (rich text through SDL2_ttf; FontAsset with fallbacks covers every language the game
// speaks), NonDrawingGraphic (only takes hits), Mask (clips a scroll view), CanvasGroup
// (alpha, interactable, blocks pointer hits).
//
// Controls: Button (click: bound handlers and listeners), Toggle and ToggleGroup, Dropdown,
// InputField (typed text, a limit in 16-bit units, content types), ScrollRect (drag, glide,
// elastic edges, normalised position). All are Selectables: interactable, colour transition.
//
// Pointers: an EventSystem in the scene sends press, release, click, begin-drag (past its
// drag threshold), drag, end-drag, enter, exit and scroll to the components under the
// pointer that implement the handlers of EventHandlers.h, with screen positions and pointer
// ids; it answers IsPointerOverGameObject and keeps the selected object.
//
//   auto* button = object->GetComponent<engine::Button>();
//   button->onClick().AddListener([] { ... });
//   if (engine::EventSystem::current()->IsPointerOverGameObject()) return;

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FontAsset.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Mask.h"
#include "engine/ui/NonDrawingGraphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/VerticalLayoutGroup.h"
