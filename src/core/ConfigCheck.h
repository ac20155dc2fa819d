#pragma once
#include <string>
#include <vector>

namespace Engine {
class Resources;
}

namespace Quill::Whiskerdom::Config {

// Loads every configuration file, the sprite table and the stage templates of
// a content folder and returns each fault as "file: field: what is wrong".
std::vector<std::string> CheckContent(const std::string& contentDir);
// The configuration records only, as start-up checks them: every fault that
// would leave the shop unplayable or the game's arithmetic undefined (not the
// content check's promises about goods, abilities and templates).
std::vector<std::string> CheckConfigRecords(Engine::Resources& resources);

}  // namespace Quill::Whiskerdom::Config
