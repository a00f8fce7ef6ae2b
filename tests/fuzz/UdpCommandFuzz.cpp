// The position's local control commands over any datagram: each input is
// one datagram handed to the control socket as the command port delivers
// it, on a card table with the own position "POS1", a second position, a
// TRC "TAC1" and a TRI "RX1" with receivers "RX2" and "RX3". A fresh socket
// per input, so the kept All Mute and Speed Dial pairs are made and freed.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "model/cards/CPicInfo.h"
#include "model/cards/CTrcInfo.h"
#include "model/cards/CTriInfo.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/keys/udp/CUdpControlSocket.h"
#include "tests/fuzz/FuzzScratch.h"
#include "tests/support/CardTableTestUtil.h"

namespace {

void BuildCards() {
    AddCardDefinition<CPicInfo>("POS1", 3, 4);
    AddCardDefinition<CPicInfo>("POS2", 3, 5);
    AddCardDefinition<CTrcInfo>("TAC1", 0, 1);
    auto* tri = AddCardDefinition<CTriInfo>("RX1", 0, 2);
    tri->GetRcvrData(2)->m_strName = "RX2";
    tri->GetRcvrData(3)->m_strName = "RX3";
    TheCardTable().BuildCardTable(&TheCardTable());
    ThePositionState().SetOwnAddress(0x0034);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)FuzzScratch();
    static const bool built = (BuildCards(), true);
    (void)built;
    CUdpControlSocket socket(CUdpControlSocket::Ports{0, 0});
    socket.OnDatagram(FuzzInput(data, size));
    return 0;
}
