#pragma once
// Where a template's root would stand, read from its description without building it: the
// root's local position as an instance made under a parent would have it, through instances
// of other templates (an outer "position" wins over the inner template's).

#include "engine/core/Math.h"

namespace engine {

class Template;

/// The root's local position (zero when the file gives none). False, with `position` left
/// as it was, when the description or a template it names cannot be read or the position
/// is malformed; that is logged once, naming the file.
bool TryReadRootPosition(const Template& source, Vector3& position);

}  // namespace engine
