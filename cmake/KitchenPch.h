// The precompiled header of the engine's libraries, the game and the tests: the headers nearly every file
// includes. The JSON library is the heaviest of them, and not only to parse: each file that touches a JSON
// value would also compile its own copy of the value type's members (and of the writer behind dump()),
// several hundred functions that the linker then throws away again. Declared here as instantiated
// elsewhere, they are compiled once, in KitchenJson.cpp, which the core library carries.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

extern template class nlohmann::basic_json<>;
extern template class nlohmann::detail::serializer<nlohmann::json>;
