#include "engine/platform/HttpClient.h"
namespace engine {
HttpClient::~HttpClient() = default;
void HttpClient::poll() {}
}  // namespace engine
