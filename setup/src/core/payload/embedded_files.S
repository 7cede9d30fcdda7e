/* The game executable with its checksum, and the licence text, placed into a read-only
   data section by the assembler. The installer's image is linked with 4096-byte file
   alignment, so Windows maps these bytes from the file instead of reading them in at start. */

    .section .rdata$gloamrift, "dr"
    .balign 4096
    .globl gloamrift_payload_begin
gloamrift_payload_begin:
    .incbin GLOAMRIFT_PAYLOAD_FILE
    .globl gloamrift_payload_end
gloamrift_payload_end:

    /* The game's CRC-32C as the build computed it, little-endian. */
    .balign 4
    .globl gloamrift_payload_crc32c
gloamrift_payload_crc32c:
    .incbin GLOAMRIFT_PAYLOAD_CHECKSUM_FILE

    .balign 16
    .globl gloamrift_license_begin
gloamrift_license_begin:
    .incbin GLOAMRIFT_LICENSE_FILE
    .globl gloamrift_license_end
gloamrift_license_end:
