// One JSON document reached by slash-separated member paths ("smartInformation/dataIntegrity/
// healthStatus"); setting a value creates the objects on the way. The values, their parser and
// their compact serializer are picojson's; members are kept and written in ascending byte order.
#pragma once

#include <picojson.h>

#include <string>

namespace fiscaldepage {

// Results of the path operations.
namespace jsonresult {
constexpr int Ok = 0;
constexpr int WrongType = 1;   // empty path, the final member has another type, or the path
                               // passes through a member that is not an object
constexpr int NotLoaded = 2;   // get only: the document is not an object with members
constexpr int Missing = 3;     // a member on the way, or the final one, does not exist
}   // namespace jsonresult

class IJsonManager {
public:
    virtual ~IJsonManager() = default;
    virtual void Reset() = 0;
    virtual bool Parse(const std::string& text) = 0;
    virtual bool Serialize(std::string& out) const = 0;
    virtual int GetNumber(const std::string& path, double& out) const = 0;
    virtual int GetBool(const std::string& path, bool& out) const = 0;
    virtual int GetString(const std::string& path, std::string& out) const = 0;
    virtual int SetNumber(const std::string& path, double value) = 0;
    virtual int SetBool(const std::string& path, bool value) = 0;
    virtual int SetString(const std::string& path, const std::string& value) = 0;
    // Writes the serialized document to folder/name ("jsonData.json" for an empty name); a
    // document that is not loaded or a file that cannot be made writes nothing. Never used for a
    // request: requests carry secrets.
    virtual void SaveToFile(const std::string& folder, const std::string& name) const = 0;
};

class CJsonManager final : public IJsonManager {
public:
    CJsonManager() = default;
    ~CJsonManager() override;
    CJsonManager(const CJsonManager&) = delete;
    CJsonManager& operator=(const CJsonManager&) = delete;
    CJsonManager(CJsonManager&&) = default;
    CJsonManager& operator=(CJsonManager&&) = default;

    void Reset() override;
    bool Parse(const std::string& text) override;
    bool Serialize(std::string& out) const override;
    int GetNumber(const std::string& path, double& out) const override;
    int GetBool(const std::string& path, bool& out) const override;
    int GetString(const std::string& path, std::string& out) const override;
    int SetNumber(const std::string& path, double value) override;
    int SetBool(const std::string& path, bool value) override;
    int SetString(const std::string& path, const std::string& value) override;
    void SaveToFile(const std::string& folder, const std::string& name) const override;

    // Clears every text the document holds and empties it (the document may have carried a PIN).
    void Wipe();
    bool IsLoaded() const;

private:
    // The final member of path (null with a result when it cannot be reached).
    const picojson::value* Find(const std::string& path, int& result) const;
    int Set(const std::string& path, picojson::value value);

    picojson::value m_document;
};

}   // namespace fiscaldepage
