/* The game executable and the licence text, placed into a read-only data section by the
   assembler. The installer's image is linked with 4096-byte file alignment, so Windows
   maps these bytes from the file instead of reading them in at start. */

    .section .rdata$gloamrift, "dr"
    .balign 4096
    .globl gloamrift_payload_begin
gloamrift_payload_begin:
    .incbin GLOAMRIFT_PAYLOAD_FILE
    .globl gloamrift_payload_end
gloamrift_payload_end:

    .balign 16
    .globl gloamrift_license_begin
gloamrift_license_begin:
    .incbin GLOAMRIFT_LICENSE_FILE
    .globl gloamrift_license_end
gloamrift_license_end:
