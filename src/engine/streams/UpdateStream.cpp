#include "engine/streams/UpdateStream.h"

namespace engine {

void UpdateStream::Publish() {}

}  // namespace engine
