// The parts of Utils that go through the web request object: packaged assets and server requests.
#include <exception>

#include "engine/image/Image.h"
#include "engine/net/WebRequest.h"
#include "engine/render/Texture.h"
#include "engine/storage/Paths.h"
#include "src/core/Logger.h"
#include "src/core/Utils.h"

namespace Zandor {
namespace {
// The finished request for a packaged file, or nullptr when the path is refused (logged).
std::shared_ptr<engine::WebRequest> PackagedRequest(const std::string& dataPath) {
    std::string error;
    const std::string url = engine::Paths::PackagedAssetUrl(dataPath, &error);
    if (url.empty()) {
        Logger::Error("Packaged asset '" + dataPath + "' refused: " + error, Logger::TAG);
        return nullptr;
    }
    // The request is only created here; the routines below send it and wait for it.
    return engine::WebRequest::Create(url, "GET");
}
}  // namespace

// The path and callback are taken by value so that the coroutine owns copies, which stay valid
// while it is suspended on the request.
engine::Routine Utils::GetPackagedAssetText(std::string dataPath,
                                            std::function<void(const std::string&)> callback) {
    std::shared_ptr<engine::WebRequest> request = PackagedRequest(dataPath);
    // A refused path skips the wait but still reaches the callback, which then receives an empty
    // string.
    if (request) co_await engine::Await(request->Send());
    // The result code is not inspected: a failed read hands over what the buffer holds (nothing).
    try {
        const std::string text = request ? request->text() : std::string();
        if (callback) callback(text);
    } catch (const std::exception& e) {
        Logger::Error(e.what(), Logger::TAG);
    }
}

engine::Routine Utils::GetPackagedAssetData(std::string dataPath,
                                            std::function<void(const std::vector<std::uint8_t>&)> callback) {
    std::shared_ptr<engine::WebRequest> request = PackagedRequest(dataPath);
    if (request) co_await engine::Await(request->Send());
    try {
        // The static empty vector stands in for the response when the path was refused, so the
        // callback still runs. The bytes are passed by reference, and a callback that needs them
        // later should copy them.
        static const std::vector<std::uint8_t> kNothing;
        if (callback) callback(request ? request->data() : kNothing);
    } catch (const std::exception& e) {
        Logger::Error(e.what(), Logger::TAG);
    }
}

engine::Routine Utils::GetTextureFromURL(std::string url,
                                         std::function<void(std::shared_ptr<engine::Texture>)> callback) {
    auto request = engine::WebRequest::Create(url, "GET");
    co_await engine::Await(request->Send());
    // Unlike the packaged asset routines, this one ends without running the callback when the
    // request or the decoding fails, so a caller must not rely on being called back.
    if (request->result() != engine::WebResult::Success) {
        Logger::Error("[Load Texture Error]" + request->error(), Logger::TAG);
        co_return;
    }
    engine::Image image;
    std::string error;
    // The decoder reads straight from the request's data, so the request has to stay alive until
    // decoding is done.
    const auto& bytes = request->data();
    if (!engine::Image::DecodeFromMemory(bytes.data(), bytes.size(), image, &error)) {
        Logger::Error("[Load Texture Error]" + error, Logger::TAG);
        co_return;
    }
    // The decoded image is moved into the new texture, leaving the local one unusable afterwards.
    if (callback) callback(std::make_shared<engine::Texture>(url, std::move(image)));
}

std::shared_ptr<engine::WebRequest> Utils::GetRequest(const std::string& url, const std::string& method,
                                                      const std::optional<std::string>& token,
                                                      const std::vector<std::uint8_t>& bodyRaw, int timeout) {
    // The request is returned unsent, leaving the caller to send it and check its result.
    auto request = engine::WebRequest::Create(url, method);
    // An absent token leaves the header out, whereas a present but empty one still sets it with an
    // empty value.
    if (token) request->SetRequestHeader("Zandor-Token", *token);
    // An empty body sets neither upload data nor a content type. A call with no token and no body
    // therefore configures just the timeout.
    if (!bodyRaw.empty()) {
        request->SetUploadData(bodyRaw);
        request->SetRequestHeader("Content-Type", "application/json");
    }
    request->SetTimeout(timeout);
    return request;
}

}  // namespace Zandor
