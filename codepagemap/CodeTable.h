// One table of the mapper: byte -> 32-bit value, read from a table file, and the command
// parameter under which a caller selects it. Code tables and international sets share the
// implementation; they differ only in the map that holds them.
//
// Table file: 8-bit text, lines of at most 255 characters (longer ones are read in chunks, each
// taken as a line); '#' first means a comment. Other lines are split at runs of tabs; the first
// field is the byte, the second the value, each "0x" and hex digits (the first two characters are
// not checked; two or fewer count as 0; anything else but hex digits skips the line). The line's
// end (CR, LF) is not part of a field. A byte listed twice keeps its first value.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace codepagemap {

class IBaseCodeTable {
public:
    virtual ~IBaseCodeTable() = default;
    virtual std::int32_t load(const char* path) = 0;
    virtual void clear() = 0;
    virtual std::uint8_t commandParam() const = 0;
    virtual std::int32_t lookUp(std::uint8_t byte, std::uint32_t* value) const = 0;
};

class IBaseCharSet {
public:
    virtual ~IBaseCharSet() = default;
    virtual std::int32_t load(const char* path) = 0;
    virtual void clear() = 0;
    virtual std::uint8_t commandParam() const = 0;
    virtual std::int32_t lookUp(std::uint8_t byte, std::uint32_t* value) const = 0;
};

// The map and the file reader both kinds use.
class ByteMap {
public:
    std::int32_t load(const char* path);
    void clear() { m_map.clear(); }
    std::int32_t lookUp(std::uint8_t byte, std::uint32_t* value) const;
    size_t size() const { return m_map.size(); }

    struct Entry {
        std::uint8_t byte;
        std::uint32_t value;
    };
    // One line of a table file, as load() reads it; nullopt for a line that adds nothing.
    static std::optional<Entry> parseLine(std::string_view line);

private:
    std::map<std::uint8_t, std::uint32_t> m_map;
};

class CCodeTable final : public IBaseCodeTable {
public:
    explicit CCodeTable(std::uint8_t param) : m_param(param) {}
    ~CCodeTable() override { clear(); }
    std::int32_t load(const char* path) override { return m_map.load(path); }
    void clear() override { m_map.clear(); }
    std::uint8_t commandParam() const override { return m_param; }
    std::int32_t lookUp(std::uint8_t byte, std::uint32_t* value) const override
    {
        return m_map.lookUp(byte, value);
    }

private:
    ByteMap m_map;
    std::uint8_t m_param;
};

class CCharSet final : public IBaseCharSet {
public:
    explicit CCharSet(std::uint8_t param) : m_param(param) {}
    ~CCharSet() override { clear(); }
    std::int32_t load(const char* path) override { return m_map.load(path); }
    void clear() override { m_map.clear(); }
    std::uint8_t commandParam() const override { return m_param; }
    std::int32_t lookUp(std::uint8_t byte, std::uint32_t* value) const override
    {
        return m_map.lookUp(byte, value);
    }

private:
    ByteMap m_map;
    std::uint8_t m_param;
};

}   // namespace codepagemap
