#include "model/functions/CAudioDistribution.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CAudioDistribution, 68, 0x4000)

void CAudioDistribution::CopyOwnFields(const CAudioDistribution& other) {
    m_wDistributionType = other.m_wDistributionType;
}

void CAudioDistribution::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_wDistributionType);
    SerializeBase(ar);
}
