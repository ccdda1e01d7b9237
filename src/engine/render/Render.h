#pragma once
// Rendering: what the game draws and how it is captured. Include this header.
//
// The display (Screen.h). SDL's software renderer draws into an off-screen picture of the
// configured size, shown in a window on the desktop or kept off-screen headless; both give the
// same pixels. It opens with the first camera or renderer of an engine.
//
// A frame's drawing (the render module, after the late calls):
//   1. every active renderer's BeforeRender (trails record their point);
//   2. visibility: a renderer is visible when some active camera's culling mask holds its
//      layer and the camera's view overlaps its bounds; changes reach IVisibilityReceiver
//      components on its object (VisibilityReceiver.h);
//   3. cameras drawing into render textures, by depth, then the screen's cameras, by depth:
//      each clears its viewport (clear flags, background colour) and draws the renderers it
//      shows, sorted by sorting layer (SortingLayers.h), order in layer, greater z first, then
//      creation order; a camera with an ICameraImageEffect draws into a texture the effect
//      then copies into place (Graphics::Blit);
//   4. the screen pass: IScreenDrawer objects in screenOrder, in screen pixels;
//   then end-of-frame routines (captures), and the window is shown at the end of the frame.
//
// Drawing API (DrawContext.h), for renderers and the UI toolkit alike: positions in target
// pixels from the bottom-left, y up (screen points and Input positions use the same); textured
// or plain triangles, quads, rectangles and textures with tint, rotation, flips and a blend
// mode; nested clip rectangles; batched and allocation-free once warm.
//   - World-space things derive from Renderer (Renderer.h): implement Draw and TryGetBounds;
//     convert with DrawContext::WorldToPixel. Sorting, culling masks and visibility come free.
//   - A canvas drawn by a camera (screen space through a UI camera, so captures can include or
//     leave out the UI by the camera's mask) is a Renderer whose ignoresBounds() is true; it
//     draws in pixels inside DrawContext::viewport().
//   - A canvas over everything is an IScreenDrawer (ScreenDrawer.h, Graphics::AddScreenDrawer).
//   - Text: render with SDL2_ttf into an SDL_Surface, make a Texture2D::FromSurface once per
//     change of text, draw it with DrawContext::DrawTexture.
//
// Components: Camera, SpriteRenderer (images and vector shapes), LineRenderer, TrailRenderer,
// ParticleSystem. Assets: Texture2D (PNG), Sprite (regions), Material (named parameters),
// RenderTexture. Capture: ScreenCapture, Texture2D::ReadPixels / EncodeToPNG.
// Everything runs on the main thread; nothing reads the wall clock.

#include "engine/render/Camera.h"
#include "engine/render/CameraImageEffect.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Graphics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/ScreenDrawer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/VisibilityReceiver.h"
