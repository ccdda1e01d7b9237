// The game library's anchor; subsystems register their types from their own files.
namespace morvella {
void LinkGame() {}
}  // namespace morvella
