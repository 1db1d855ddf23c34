// The INI store: the input is an INI file, read into the shared store as
// OpenIniFile reads one, and looked up and changed with the INI commands.
// The store's written form must read back as the same store, and a value
// set from the input must never come back as a key or section of its own.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "files/IniStore.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

using KeySet = std::set<std::pair<std::string, std::string>>;

std::string Dump(const IniStore& store) {
    std::string s;
    for (int32_t i = 0; i < store.sections.count; ++i) {
        s += "[" + std::string(store.sections[i].name.CStr()) + "]\n";
        for (int32_t j = 0; j < store.sections[i].pairs.count; ++j)
            s += std::string(store.sections[i].pairs[j].key.CStr()) + "=" + store.sections[i].pairs[j].value.CStr() +
                 "\n";
    }
    return s;
}

KeySet Keys(const IniStore& store) {
    KeySet keys;
    for (int32_t i = 0; i < store.sections.count; ++i)
        for (int32_t j = 0; j < store.sections[i].pairs.count; ++j)
            keys.emplace(store.sections[i].name.CStr(), store.sections[i].pairs[j].key.CStr());
    return keys;
}

// The store as the writer writes it and the reader reads it back.
void ReadBack(const IniStore& store, IniStore& copy) {
    fuzzsupport::OutputStream written;
    if (!store.Write(written.get())) fuzzsupport::Fail("writing to memory failed");
    const std::string text = written.Text();
    fuzzsupport::InputStream again(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    copy.Read(again.get());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Initialise();
    g_iniStore.Clear();
    {
        fuzzsupport::InputStream file(data, size);
        g_iniStore.Read(file.get());
    }
    fuzzsupport::RunGuarded([&] {
        const std::string section = g_iniStore.sections.count > 0 ? g_iniStore.sections[0].name.CStr() : "S";
        if (g_iniStore.sections.count > 0 && g_iniStore.sections[0].pairs.count > 0) {
            const StringValue& key = g_iniStore.sections[0].pairs[0].key;
            if (std::string(GetIniValue(StringValue(section.c_str()), key).CStr()) !=
                g_iniStore.sections[0].pairs[0].value.CStr())
                fuzzsupport::Fail("the first pair does not read back through GetIniValue");
        }
        {
            IniStore copy;
            ReadBack(g_iniStore, copy);
            if (Dump(copy) != Dump(g_iniStore)) fuzzsupport::Fail("a read store does not read back the same");
        }
        KeySet allowed = Keys(g_iniStore);
        allowed.emplace(section, "k");
        const std::string value(reinterpret_cast<const char*>(data), size);
        PutIniValue(StringValue(section.c_str()), StringValue("k"), StringValue(value.c_str()));
        IniStore copy;
        ReadBack(g_iniStore, copy);
        for (const auto& key : Keys(copy))
            if (allowed.count(key) == 0) fuzzsupport::Fail("a value set came back as a key of its own");
        if (g_iniStore.sections.count > 0) PutIniValue(StringValue(section.c_str()), StringValue(""), StringValue(""));
    });
    g_iniStore.Clear();
    return 0;
}
