// The one copy of the JSON value type's members that the files built with KitchenPch.h use (see there).
#include <nlohmann/json.hpp>

template class nlohmann::basic_json<>;
template class nlohmann::detail::serializer<nlohmann::json>;
