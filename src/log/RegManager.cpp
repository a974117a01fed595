/*
 * Wraps one registry key and turns each ZazudiError into a plain result: a false, an error code, a
 * fallback value or a dropped write. The state is key_: open or create fills it, close or a failed
 * attempt empties it, and the member reads and writes check it first. writeValues needs no open
 * key and goes straight to the store.
 */
#include "log/RegManager.h"

#include <cstring>

#include "platform/ZazudiError.h"

namespace zazudi::log {

RegManager::RegManager(RootKey rootKey, std::string subKey) : rootKey_(rootKey), subKey_(std::move(subKey)) {}

platform::RegistryStore& RegManager::store() const {
    switch (rootKey_) {
    case RootKey::CurrentUser: break;
    }
    return platform::RegistryStore::currentUser();
}

bool RegManager::open() {
    try {
        key_ = platform::RegistryKey::open(store(), subKey_, platform::RegistryAccess::ReadWrite);
    } catch (const platform::ZazudiError&) {
        // A failed open throws before the assignment, so a key held from an earlier call is
        // dropped here.
        key_.reset();
    }
    return key_.has_value();
}

int RegManager::create() {
    try {
        key_ = platform::RegistryKey::create(store(), subKey_, platform::RegistryAccess::Write);
        return 0;
    } catch (const platform::ZazudiError&) {
        key_.reset();
        return 1;
    }
}

void RegManager::close() { key_.reset(); }

void RegManager::writeValues(RootKey rootKey, const std::vector<platform::RegistryEntry>& entries) {
    try {
        // The temporary opens no key; it only leads from the root to its store.
        RegManager(rootKey, {}).store().setValues(entries);
    } catch (const platform::ZazudiError&) {
        // Write failures are ignored by design: the log must keep running.
    }
}

void RegManager::writeString(std::string_view name, std::string_view value) {
    if (!key_) return;
    try {
        key_->set(name, platform::RegistryValue::string(value));
    } catch (const platform::ZazudiError&) {
        // Write failures are ignored by design: the log must keep running.
    }
}

void RegManager::writeInteger(std::string_view name, std::int32_t value) {
    if (!key_) return;
    try {
        key_->set(name, platform::RegistryValue::dword(value));
    } catch (const platform::ZazudiError&) {
    }
}

std::string RegManager::readString(std::string_view name, int maxSize, std::string_view fallback) {
    // A negative maxSize is caught here, as the cast below would turn it into a huge limit.
    if (!key_ || maxSize < 0) return std::string(fallback);
    std::optional<platform::RegistryValue> value;
    try {
        value = key_->query(name);
    } catch (const platform::ZazudiError&) {
    }
    // The limit counts stored bytes, a closing zero included: "abcd" stored with one is 5 bytes
    // and fails a maxSize of 4.
    if (!value || value->data.size() > static_cast<std::size_t>(maxSize)) return std::string(fallback);
    return value->data.substr(0, value->data.find('\0'));
}

std::int32_t RegManager::readInteger(std::string_view name, std::int32_t fallback) {
    if (!key_) return fallback;
    std::optional<platform::RegistryValue> value;
    try {
        value = key_->query(name);
    } catch (const platform::ZazudiError&) {
    }
    if (!value || value->data.size() > 4) return fallback;
    unsigned char bytes[4] = {0, 0, 0, 0};
    std::memcpy(bytes, value->data.data(), value->data.size());
    // Stored bytes 2C 01 give 0x012C = 300. The top byte is widened to unsigned first, since
    // shifting 0x80 or more by 24 would overflow an int; FF FF FF FF gives -1.
    return static_cast<std::int32_t>(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (std::uint32_t{bytes[3]} << 24));
}

} // namespace zazudi::log
