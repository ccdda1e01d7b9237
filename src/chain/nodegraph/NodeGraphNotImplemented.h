#pragma once
// The failure a node-graph class raises when an operation of its base that it does not
// support is called. The engine's per-call isolation logs it and abandons the caller's step;
// the connection solver catches it per request.

#include <stdexcept>
#include <string>
#include <string_view>

namespace morvella {

class NodeGraphNotImplemented : public std::logic_error {
public:
    NodeGraphNotImplemented(std::string_view type, std::string_view operation)
        : std::logic_error(std::string(type) + "." + std::string(operation) + " is not implemented") {}
};

}  // namespace morvella
