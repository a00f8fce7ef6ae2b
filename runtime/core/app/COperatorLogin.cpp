/*
 * Checks operator logins against a service login from the profile and then against the operator
 * password table. The constructor accepts the service password only as a hash, and an empty hash
 * means the service login is off, a rule that both the login check and the name lookup follow.
 */
#include "runtime/core/app/COperatorLogin.h"

#include "model/sidefiles/COpPasswordEntry.h"
#include "model/sidefiles/COpPasswordList.h"
#include "platform/CProfile.h"
#include "platform/Log.h"
#include "platform/PasswordHash.h"

namespace {

constexpr std::string_view kSection = "login";
constexpr std::string_view kServiceNameKey = "servicename";
constexpr std::string_view kServicePasswordKey = "servicepassword";

}  // namespace

COperatorLogin::COperatorLogin(std::string serviceName, std::string servicePasswordHash)
    : m_serviceName(std::move(serviceName)), m_servicePasswordHash(std::move(servicePasswordHash)) {
    // A clear password in the settings is not taken: only its hash is.
    if (!m_servicePasswordHash.empty() && !IsPasswordHash(m_servicePasswordHash)) {
        LogLine(
            "operator login: the service password setting is not a password hash; the service login is off");
        // Emptying the hash is what turns the service login off; the table logins go on working.
        m_servicePasswordHash.clear();
    }
}

COperatorLogin COperatorLogin::FromProfile(const CProfile& profile) {
    return COperatorLogin(profile.GetString(kSection, kServiceNameKey, kDefaultServiceName),
                          profile.GetString(kSection, kServicePasswordKey, ""));
}

bool COperatorLogin::CheckLogin(const COpPasswordList& table, std::string_view loginName,
                                std::string_view password) const {
    // An empty table refuses everyone, the service login included.
    if (table.GetCount() == 0) {
        return false;
    }
    // A wrong service password does not end the check: a table entry with the same login name can
    // still match below.
    if (IsServiceLogin(loginName) && !m_servicePasswordHash.empty() && !password.empty() &&
        CheckPassword(m_servicePasswordHash, password)) {
        return true;
    }
    const COpPasswordEntry* entry = table.Lookup(loginName);
    // An empty password never logs in, whatever the entry holds.
    return entry != nullptr && !password.empty() && entry->CheckPassword(password);
}

std::string COperatorLogin::GetOperatorName(const COpPasswordList& table, std::string_view loginName) const {
    // Tested before the table, so the service name wins over an entry with the same login name. No
    // password is checked here.
    if (IsServiceLogin(loginName) && !m_servicePasswordHash.empty()) {
        return m_serviceName;
    }
    const COpPasswordEntry* entry = table.Lookup(loginName);
    return entry != nullptr ? entry->m_strOperatorName : std::string();
}

bool COperatorLogin::SetServicePassword(const CProfile& profile, std::string_view password) {
    // Only the profile changes; the hash held by this class's existing objects stays as it was.
    return profile.WriteString(kSection, kServicePasswordKey, password.empty() ? "" : HashPassword(password));
}
