/*
 * Turns a load status into fixed text for log lines; the views point at string literals, so they
 * stay valid for the whole run.
 */
#include "startup/bundles/ResourceOperation.h"

namespace morvella::ABL {

std::string_view ToString(LoadOperationStatus status) {
    switch (status) {
        case LoadOperationStatus::InProgress:
            return "InProgress";
        case LoadOperationStatus::Successed:
            return "Successed";
        case LoadOperationStatus::InvalidArgumentsErrorOccurred:
            return "InvalidArgumentsErrorOccurred";
        case LoadOperationStatus::NetworkingErrorOccurred:
            return "NetworkingErrorOccurred";
        case LoadOperationStatus::LoadingErrorOccured:
            return "LoadingErrorOccured";
        case LoadOperationStatus::LoadingAssetBundleErrorOccured:
            return "LoadingAssetBundleErrorOccured";
        case LoadOperationStatus::LoadingAssetErrorOccured:
            return "LoadingAssetErrorOccured";
    }
    // Reached only by a value outside the enumeration, such as 7 cast to the type; without a
    // default case a compiler can warn about a status added but not named here.
    return "Unknown";
}

}  // namespace morvella::ABL
