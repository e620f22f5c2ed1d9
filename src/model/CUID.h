#pragma once

#include "EthernetAddress.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The 8-byte record identifier shared with the handheld. A created UID holds the machine id, a
// sequence number and the creation time (local seconds since 1904), each high byte first; all zero is
// the nil UID; six zero bytes followed by a 16-bit number form a well-known UID.
using CUID = std::array<uint8_t, 8>;

// Well-known UIDs. For transaction types byte 6 also carries 0x80 (debit) and 0x40 (check).
inline constexpr CUID kTransTypeUnknownUID = {0, 0, 0, 0, 0, 0, 0x00, 0x00};
inline constexpr CUID kSplitCategoryUID = {0, 0, 0, 0, 0, 0, 0x00, 0x01};
inline constexpr CUID kTransTypeCheckUID = {0, 0, 0, 0, 0, 0, 0xC0, 0x01};
inline constexpr CUID kTransTypeWithdrawalUID = {0, 0, 0, 0, 0, 0, 0x80, 0x02};
inline constexpr CUID kTransTypeDepositUID = {0, 0, 0, 0, 0, 0, 0x00, 0x03};
inline constexpr CUID kTransTypeChargeUID = {0, 0, 0, 0, 0, 0, 0x80, 0x04};
inline constexpr CUID kTransTypePaymentUID = {0, 0, 0, 0, 0, 0, 0x00, 0x05};
inline constexpr CUID kTransTypeATMUID = {0, 0, 0, 0, 0, 0, 0x80, 0x06};
inline constexpr CUID kTransTypeEFTUID = {0, 0, 0, 0, 0, 0, 0x80, 0x07};

// Created UIDs are unique among the processes of one user: each takes blocks of sequence numbers
// through a reservation file in the user's state folder, and when a second's blocks are used up the
// time field runs ahead of the clock (never behind it).
void UID_Create(CUID& destination);
std::vector<uint8_t> UID_CreateAsData();
// A record's UID from its well-known number: six zero bytes, then the number, high byte first; a new
// UID for 0, which is no well-known number.
std::vector<uint8_t> UID_ForWellKnownNumber(uint16_t number);
std::vector<uint8_t> UID_ToData(const uint8_t* uid);
std::vector<uint8_t> UID_ToData(const CUID& uid);
// The first 8 bytes of `data`; no data, or fewer than 8 bytes, give the nil UID.
void UID_CopyFromData(CUID& destination, const std::optional<std::vector<uint8_t>>& data);
void UID_Copy(uint8_t* destination, const uint8_t* source);
void UID_Copy(CUID& destination, const CUID& source);
void UID_SetToNil(CUID& uid);
bool UID_IsNil(const CUID& uid);
// Also true for the nil UID (number 0).
bool UID_IsWellKnown(const CUID& uid);
bool UID_Equal(const CUID& a, const CUID& b);

// The 16-bit machine id: the CRC-16 of the machine's Ethernet address, or a random number when it has
// none.
uint16_t GetMachineSpecificCrc();
// CRC-16/CCITT (polynomial 0x1021, no reflection, no final XOR) of `bytes`, started from `seed`.
uint16_t Crc16CalcBlock(const uint8_t* bytes, uint16_t length, uint16_t seed);
// The MT19937 generator behind the random machine id.
void RandomNumberInit(uint32_t seed);
uint32_t RandomNumber();

// Replaces where the machine's Ethernet address comes from (tests); an empty function restores the
// first physical interface. The machine id is computed again for the next UID.
void UID_SetMachineAddressSource(EthernetAddress::Source source);
