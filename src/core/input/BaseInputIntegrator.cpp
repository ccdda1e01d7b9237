#include "core/input/BaseInputIntegrator.h"

namespace morvella {

engine::Ref<BaseInputIntegrator> BaseInputIntegrator::_instance;

}  // namespace morvella
