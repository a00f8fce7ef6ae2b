#pragma once

#include "model/cards/CRtCardDef.h"
#include "platform/CObject.h"

// Base of the small status records a runtime card object embeds. A record
// has no lock of its own: every access holds its owner's card lock. Until a
// reset binds the owner the record is unlocked (nobody else can reach it).
class CCardStateRecord : public CObject {
public:
    CCardStateRecord() = default;
    CCardStateRecord(const CCardStateRecord&) = delete;
    CCardStateRecord& operator=(const CCardStateRecord&) = delete;

    const CRtCardDef* GetOwner() const { return m_pOwner; }

protected:
    // Every reset binds the owner again while other threads may follow the
    // pointer to the lock; the same owner is therefore not written again.
    void Bind(const CRtCardDef* owner) {
        if (m_pOwner != owner) {
            m_pOwner = owner;
        }
    }

    // Holds the owner's lock for one access.
    class COwnerGuard {
    public:
        explicit COwnerGuard(const CCardStateRecord& record) : m_pOwner(record.m_pOwner) {
            if (m_pOwner != nullptr) {
                m_pOwner->Lock();
            }
        }
        ~COwnerGuard() {
            if (m_pOwner != nullptr) {
                m_pOwner->Unlock();
            }
        }
        COwnerGuard(const COwnerGuard&) = delete;
        COwnerGuard& operator=(const COwnerGuard&) = delete;

    private:
        const CRtCardDef* m_pOwner;
    };

private:
    const CRtCardDef* m_pOwner = nullptr;
};
