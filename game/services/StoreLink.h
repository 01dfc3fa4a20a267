#pragma once
// The store's details page of an app: both menus' rate buttons and the promoted apps' icons link to it.
#include <string>
#include <string_view>

namespace engine {
class Device;
}

namespace game {

namespace store {

/// Letters, digits and underscores in at least two non-empty segments separated by dots
/// ("com.littlekitchen.game").
[[nodiscard]] bool isPackageIdentifier(std::string_view id);
/// The store link of the details page, with the identifier percent-encoded into the query.
[[nodiscard]] std::string detailsLink(std::string_view packageId);
/// Opens the details page; anything that is not a package identifier opens nothing and is logged.
bool openDetailsPage(engine::Device& device, std::string_view packageId);

}  // namespace store

}  // namespace game
