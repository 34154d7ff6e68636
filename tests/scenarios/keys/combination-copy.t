# The combination "Copy" (17:10,67:10) on F2, held 300 ms and released: Ctrl
# and C come down at the press and are both released at the release; a key
# typed afterwards comes without them.
record:
	<record code="113" type="3" repeat="1" name="F2" group="Copy">
		<item code="17" state="0" delay="10" name="Ctrl" />
		<item code="67" state="0" delay="10" name="C" />
		<item code="17" state="1" delay="10" name="Ctrl" />
		<item code="67" state="1" delay="10" name="C" />
	</record>
type:
	f2 down
	wait 300
	f2 up
	wait 200
	tap a
expect:
	leftctrl down
	+10..25 c down
	leftctrl up
	+10..25 c up
	a down
	a up
