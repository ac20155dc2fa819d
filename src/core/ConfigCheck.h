#pragma once
#include <string>
#include <vector>

namespace Quill::Whiskerdom::Config {

// Loads every configuration file, the sprite table and the stage templates of
// a content folder and returns each fault as "file: field: what is wrong".
std::vector<std::string> CheckContent(const std::string& contentDir);

}  // namespace Quill::Whiskerdom::Config
