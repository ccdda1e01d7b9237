#include "online/ReceiptDataController.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(ReceiptDataController);

}  // namespace morvella
