/*
 * Keeps the process-wide table of shader functions: a name-keyed map behind a mutex. Registrars
 * add entries, find returns a copy, and names lists the names in sorted order.
 */
#include "Metal/ShaderFunction.hpp"

#include <map>
#include <mutex>

namespace Metal {

namespace {
struct Table {
    std::mutex mutex;
    // The transparent std::less<> lets find() look up a string_view without building a
    // std::string.
    std::map<std::string, ShaderFunctionEntry, std::less<>> entries;
};
Table& table() {
    // Made on first use, so a registrar running in another module's static initialiser never finds
    // the table unconstructed.
    static Table t;
    return t;
}
}  // namespace

void ShaderFunctionRegistry::add(ShaderFunctionEntry entry) {
    auto& t = table();
    std::lock_guard lock(t.mutex);
    // The name is copied first because the entry is moved into the map on the next line.
    std::string name = entry.name;
    // Registering a name again replaces the earlier entry.
    t.entries[name] = std::move(entry);
}

std::optional<ShaderFunctionEntry> ShaderFunctionRegistry::find(std::string_view name) {
    auto& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.entries.find(name);
    if (it == t.entries.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> ShaderFunctionRegistry::names() {
    auto& t = table();
    std::lock_guard lock(t.mutex);
    std::vector<std::string> out;
    for (auto& [name, entry] : t.entries) out.push_back(name);
    return out;
}

RegisterShader::RegisterShader(const char* name, VertexFunction fn) {
    // Each registrar fills only the pointer for its kind; the others stay null, which
    // newRenderPipelineState checks.
    ShaderFunctionRegistry::add({name, MTLFunctionType::vertex, fn, nullptr, nullptr, nullptr});
}
RegisterShader::RegisterShader(const char* name, FragmentShader shader) {
    ShaderFunctionRegistry::add({name, MTLFunctionType::fragment, nullptr, shader.pixel, shader.span, nullptr});
}
RegisterShader::RegisterShader(const char* name, ColorEffectFunction fn) {
    ShaderFunctionRegistry::add({name, MTLFunctionType::visible, nullptr, nullptr, nullptr, fn});
}

}  // namespace Metal
