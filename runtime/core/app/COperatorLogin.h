#pragma once

#include <string>
#include <string_view>

class COpPasswordList;
class CProfile;

// Who may work at this position: the operators of the password table, and
// one service login whose name and password hash are settings of the
// position ("login" section of the program's profile: "servicename",
// default "Bywnraf"; "servicepassword", the hash made by
// `kelvont --set-service-password`; empty: no service login). A password
// is only ever compared through its hash and never kept, shown or logged.
class COperatorLogin {
public:
    static constexpr const char* kDefaultServiceName = "Bywnraf";
    // Names the position keeps: at most 23 characters.
    static constexpr size_t kNameMax = 23;

    COperatorLogin(std::string serviceName, std::string servicePasswordHash);
    // The service login as the profile sets it.
    static COperatorLogin FromProfile(const CProfile& profile);

    // True when the login is accepted: never with an empty table (the
    // service login included); the service name (exactly, case and all)
    // with its password; else an entry of the table whose password is not
    // empty and is the one given.
    bool CheckLogin(const COpPasswordList& table, std::string_view loginName,
                    std::string_view password) const;
    // The display name of an accepted login: the service name for the
    // service login, else the table entry's operator name; empty for none.
    std::string GetOperatorName(const COpPasswordList& table, std::string_view loginName) const;

    // Writes the hash of a password as the service password; an empty
    // password removes the service login. False when it cannot be written.
    static bool SetServicePassword(const CProfile& profile, std::string_view password);

private:
    bool IsServiceLogin(std::string_view loginName) const { return loginName == m_serviceName; }

    std::string m_serviceName;
    std::string m_servicePasswordHash;
};
