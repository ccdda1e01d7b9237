#pragma once
// Platform services: what a phone or a game engine gives an app and a desktop does not by itself.
//
//   Files           the persistent data folder (`--data-dir`, else $XDG_DATA_HOME/morvella, else
//                   ~/.local/share/morvella), the read-only asset folder, whole-file reads,
//                   crash-safe replacing writes (FileMode::OwnerOnly for the save file), deletes.
//   WebService      web requests on libcurl, polled once per frame (an EngineModule); callbacks run
//                   on the main thread inside the frame loop.
//   WebRequest      one request (WebRequestDef: GET, POST of JSON, multipart forms, downloads to
//                   memory or a file, time-outs); a routine can wait on it as a PolledOperation.
//   Crypto          AES-128-CBC/PKCS#7, strict Base64, CRC32, MD5 and SHA-256, secure random, GUIDs.
//   RemoteSettings  string values by key from a JSON file or fetched once from an address.
//   Analytics       custom events to a collector address, else JSON lines in the data folder.
//   ShareSheet      the share sheet behind an interface; DesktopShareSheet records the share.
//   Browser         opens http/https (and allowed store) addresses; anything else is refused.
//   Preferences     strings by key with an explicit save; on the desktop one owner-only file.
//
// All of it is for the main thread. Calls that may fail without throwing are named `Try...`
// and log one line naming the file or address; no address query, key or token is logged.

#include "engine/platform/Analytics.h"
#include "engine/platform/Browser.h"
#include "engine/platform/Bytes.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/RemoteSettings.h"
#include "engine/platform/ShareSheet.h"
#include "engine/platform/WebRequest.h"
#include "engine/platform/WebService.h"
