/*
 * Tests the card emulator's handling of request frames. Program upload uses slot codes (0xA1) and
 * data blocks (0xA0), and a package is stored under its slot only when its blocks arrive complete,
 * in order and with a valid check byte. Query frames (0x90) may arrive split across calls. Each
 * case feeds frames through receive and compares the concatenated reply bytes.
 */
#include "model/text.h"
#include "serial/card_emulator.h"
#include "serial/frames.h"
#include "virtual_line.h"

#include <gtest/gtest.h>

using namespace ledsmith;

namespace {

// A slot command carries its one-byte code as data, with block number 0.
QByteArray slot(uint8_t s, uint8_t code) {
    return requestFrame(0xA1, s, 0, QByteArray(1, char(code)));
}
QByteArray block(uint8_t s, uint16_t b, const QByteArray& d) {
    return requestFrame(0xA0, s, b, d);
}

} // namespace

// The 1100-byte package is sent as blocks 0-2 of 512, 512 and 76 bytes, between slot codes 0 and
// 3. A resent block is answered again but stored once. After a skipped block, a package failing
// its check, or an oversized block, later frames get no 0x03 answer and nothing is stored. A
// corrupt frame or noise is dropped without a reply.
TEST(CardEmulator, ChecksWhatItStores) {
    const QByteArray pkg = test::makePackage(1100);
    struct Case {
        const char* what;
        std::vector<QByteArray> frames;
        QByteArray answers;
        bool stored;
    } cases[] = {
        {"in order",
         {slot(1, 0), block(1, 0, pkg.left(512)), block(1, 1, pkg.mid(512, 512)), block(1, 2, pkg.mid(1024)),
          slot(1, 3)},
         "\x03\x03\x03\x03\x03",
         true},
        {"block resent after a lost acknowledgement",
         {slot(1, 0), block(1, 0, pkg.left(512)), block(1, 1, pkg.mid(512, 512)), block(1, 1, pkg.mid(512, 512)),
          block(1, 2, pkg.mid(1024)), slot(1, 3)},
         "\x03\x03\x03\x03\x03\x03",
         true},
        {"a block skipped",
         {slot(1, 0), block(1, 0, pkg.left(512)), block(1, 2, pkg.mid(1024)), slot(1, 3)},
         "\x03\x03",
         false},
        {"package with a wrong check byte",
         {slot(1, 0), block(1, 0, test::makePackage(300).left(299) + 'x'), slot(1, 3)},
         "\x03\x03",
         false},
        {"frame with a wrong check byte is ignored",
         {QByteArray::fromHex("55AAA101000000010001"), slot(1, 0)},
         "\x03",
         false},
        {"noise and a lone 0x55 between frames", {QByteArray::fromHex("0055"), slot(1, 0)}, "\x03", false},
        {"block of more than 512 bytes", {slot(1, 0), block(1, 0, QByteArray(513, 'x'))}, "\x03", false},
    };
    for (const Case& c : cases) {
        CardEmulator card;
        QByteArray answers;
        for (const QByteArray& f : c.frames)
            answers += card.receive(f);
        EXPECT_EQ(answers.toHex(), c.answers.toHex()) << c.what;
        EXPECT_EQ(card.programs.count(1) == 1, c.stored) << c.what;
        if (c.stored) {
            EXPECT_EQ(card.programs.at(1), pkg) << c.what;
        }
    }
}

TEST(CardEmulator, FramesArriveInPieces) {
    CardEmulator card;
    // Split after 5 bytes: no reply until the rest completes the frame.
    const QByteArray f = requestFrame(0x90, 0x09, 0x0002, QByteArray(1, '\0'));
    EXPECT_TRUE(card.receive(f.left(5)).isEmpty());
    const QByteArray reply = card.receive(f.mid(5));
    const ReplyLocation r = locateReply(reinterpret_cast<const uint8_t*>(reply.constData()), int(reply.size()));
    EXPECT_TRUE(r.valid);
    EXPECT_EQ(r.length, 32);
    // Identification: 128 fixed bytes, the scan description and its terminator.
    const QByteArray id = card.receive(requestFrame(0x90, 0x09, 0, QByteArray(1, '\0')));
    EXPECT_EQ(id.size(), 7 + 128 + toGbk(card.identity.scan).size() + 1);
}
